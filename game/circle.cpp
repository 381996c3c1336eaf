// The fading disc and the 64-segment ring the core and the meteors build on.
#include "game/circle.h"

#include <cmath>
#include <cstring>

#include "game/data_tables.h"
#include "game/gl.h"

// Vertex 0 is the centre from the table, or the origin if the lookup gives null. Vertices 1 to 17
// step 22.5 degrees from 22.5 to 382.5, so vertex 17 lands on vertex 1 and closes the fan.
CCircle* CCircle::init() {
    const float* centre = tables::f32(tables::kCircleCentre);
    for (int i = 0; i < 3; ++i) vertices[0][i] = centre ? centre[i] : 0.0f;
    for (int k = 1; k <= 17; ++k) {
        const double a = 22.5 * k * 3.141592653589793 / 180.0;
        vertices[k][0] = static_cast<float>(std::cos(a));
        vertices[k][1] = static_cast<float>(std::sin(a));
        vertices[k][2] = 0;
    }
    // Every vertex starts as opaque white. Then each rim vertex gets alpha 0, so the disc fades
    // from its centre outward.
    std::memset(colors, 255, sizeof colors);
    for (int k = 1; k <= 17; ++k) colors[k][3] = 0;
    return this;
}

void CCircle::draw() {
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 18);
}

CCircline* CCircline::init() {
    vertices[0][0] = 1;
    vertices[0][1] = 0;
    vertices[0][2] = 0;
    // Vertex 0 at (1, 0, 0) and vertex 64 at angle 64·π/32 = 2π are the same point, which closes
    // the strip. The steps are 5.625 degrees.
    for (int i = 1; i <= 64; ++i) {
        const double a = i * 3.141592653589793 / 32.0;
        vertices[i][0] = static_cast<float>(std::cos(a));
        vertices[i][1] = static_cast<float>(std::sin(a));
        vertices[i][2] = 0;
    }
    // The ring starts with alpha 0, so it stays invisible until something calls setColor.
    setColor(255, 255, 255, 0);
    return this;
}

void CCircline::setColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    for (auto& c : colors) {
        c[0] = r;
        c[1] = g;
        c[2] = b;
        c[3] = a;
    }
}

void CCircline::draw() {
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    glDrawArrays(GL_LINE_STRIP, 0, 65);
}
