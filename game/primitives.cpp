// Debugging geometry: axis, tile, the meteors' cube and three spheres.
#include "game/primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "game/data_tables.h"
#include "game/gl.h"
#include "platform/gles/shims.h"

namespace Primitives {

namespace {

using V3 = std::array<float, 3>;

// Scales v to length 1.
V3 unit(const V3& v) {
    const float m = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / m, v[1] / m, v[2] / m};
}

// Right-handed cross product: the cross of x and y is z.
V3 cross(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

V3 sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

float dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A sphere as a plain triangle list on the unit sphere; the position is also the normal.
struct Sphere {
    std::vector<V3> vertices;
};

// The faces of a convex solid inscribed in the unit sphere whose faces are all
// triangles: every triple of vertices pairwise one edge apart, wound
// counter-clockwise seen from outside, each cut into four once.
Sphere subdividedOnce(const std::vector<V3>& corners) {
    // The shortest distance between any two corners is taken as the edge length. The starting
    // value of 1e9 exceeds any distance on the unit sphere, which is at most 2.
    float edge = 1e9f;
    for (size_t a = 0; a < corners.size(); ++a)
        for (size_t b = a + 1; b < corners.size(); ++b) {
            const V3 d = sub(corners[a], corners[b]);
            edge = std::min(edge, std::sqrt(dot(d, d)));
        }
    // Two corners count as neighbours when their distance is within 0.001 of the edge length.
    auto oneEdgeApart = [&](const V3& a, const V3& b) {
        const V3 d = sub(a, b);
        return std::fabs(std::sqrt(dot(d, d)) - edge) < 1e-3f;
    };
    Sphere s;
    auto tri = [&s](const V3& a, const V3& b, const V3& c) {
        s.vertices.push_back(a);
        s.vertices.push_back(b);
        s.vertices.push_back(c);
    };
    // Every triple of mutual neighbours is a face: the octahedron's 6 corners give 8 faces and the
    // icosahedron's 12 give 20.
    for (size_t a = 0; a < corners.size(); ++a)
        for (size_t b = a + 1; b < corners.size(); ++b)
            for (size_t c = b + 1; c < corners.size(); ++c) {
                if (!oneEdgeApart(corners[a], corners[b]) || !oneEdgeApart(corners[b], corners[c]) || !oneEdgeApart(corners[a], corners[c]))
                    continue;
                V3 p = corners[a], q = corners[b], r = corners[c];
                // If the face normal points inward, two corners are swapped so that every face
                // winds counter-clockwise seen from outside.
                if (dot(cross(sub(q, p), sub(r, p)), p) < 0) std::swap(q, r);
                // Edge midpoints are pushed back onto the unit sphere, which rounds the solid.
                const V3 pq = unit({(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2});
                const V3 qr = unit({(q[0] + r[0]) / 2, (q[1] + r[1]) / 2, (q[2] + r[2]) / 2});
                const V3 rp = unit({(r[0] + p[0]) / 2, (r[1] + p[1]) / 2, (r[2] + p[2]) / 2});
                // Three corner triangles and the middle one keep the parent's winding. Each face
                // yields 12 vertices, so the octahedron has 96 and the icosahedron 240.
                tri(p, pq, rp);
                tri(pq, q, qr);
                tri(rp, qr, r);
                tri(pq, qr, rp);
            }
    return s;
}

// Built on first use and kept for the rest of the program.
const Sphere& octahedron() {
    static const Sphere s = subdividedOnce({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}});
    return s;
}

const Sphere& icosahedron() {
    static const Sphere s = [] {
        // phi is the golden ratio. The twelve corners are (0, ±1, ±phi) and its two cyclic shifts,
        // each normalised.
        const float phi = static_cast<float>((1.0 + std::sqrt(5.0)) / 2.0);
        std::vector<V3> c;
        for (float a : {-1.0f, 1.0f})
            for (float b : {-phi, phi}) {
                c.push_back(unit({0, a, b}));
                c.push_back(unit({a, b, 0}));
                c.push_back(unit({b, 0, a}));
            }
        return subdividedOnce(c);
    }();
    return s;
}

// The same array serves as positions and normals, because a point on the unit sphere is its own
// outward normal. The pushed client state is restored afterwards.
void drawSphere(const Sphere& s) {
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, s.vertices.data());
    glNormalPointer(GL_FLOAT, 0, s.vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(s.vertices.size()));
    glPopClientAttrib();
}

}  // namespace

// Copies each five-index face whose indices all name a vertex, packing the survivors to the front
// of out. A null table gives 0, and one bad face makes the count one short, with later faces moved
// up.
int usableDodecaFaces(const uint8_t* table, uint8_t out[kDodecaFaces][5]) {
    if (!table) return 0;
    int n = 0;
    for (int f = 0; f < kDodecaFaces; ++f) {
        const uint8_t* idx = table + 5 * f;
        bool usable = true;
        for (int j = 0; j < 5; ++j) usable = usable && idx[j] < kDodecaVertices;
        if (usable) std::memcpy(out[n++], idx, 5);
    }
    return n;
}

namespace {

// Four rings of five, as the core builds its panels on, scaled onto the unit sphere.
struct DodecaTable {
    float v[kDodecaVertices][3];
    // Builds four rings of five at 72-degree steps: a bottom ring of radius 1, a ring of radius
    // phi below the equator, one of radius phi above it turned 36 degrees, and a top ring of
    // radius 1 turned 180 degrees. Each point is then normalised.
    DodecaTable() {
        const double phi = (1.0 + std::sqrt(5.0)) / 2.0;
        const double pi = 3.141592653589793;
        auto put = [this](int i, double x, double y, double z) {
            const V3 u = unit({float(x), float(y), float(z)});
            std::memcpy(v[i], u.data(), sizeof v[i]);
        };
        for (int k = 0; k < 5; ++k) {
            const double a = 72.0 * k * pi / 180.0;
            const double b = (36.0 + 72.0 * k) * pi / 180.0;
            const double c = (180.0 + 72.0 * k) * pi / 180.0;
            put(k, std::cos(a), std::sin(a), -phi * phi / 2.0);
            put(5 + k, phi * std::cos(a), phi * std::sin(a), -1.0 / (2.0 * phi));
            put(10 + k, phi * std::cos(b), phi * std::sin(b), 1.0 / (2.0 * phi));
            put(15 + k, std::cos(c), std::sin(c), phi * phi / 2.0);
        }
    }
};

}  // namespace

// Built once on first call; every caller gets a reference to the same array.
const float (&dodecaVertices())[kDodecaVertices][3] {
    static const DodecaTable table;
    return table.v;
}

// Draws x in red, y in green and z in blue from the origin out to length, restoring the enable
// bits and arrays it changes.
void drawAxis(float length) {
    const float vertices[6][3] = {{0, 0, 0}, {length, 0, 0}, {0, 0, 0}, {0, length, 0}, {0, 0, 0}, {0, 0, length}};
    const uint8_t colors[6][4] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255},
                                  {0, 255, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}};
    glPushAttrib(GL_ENABLE_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    gles1::Disable(GL_LIGHTING);
    gles1::Disable(GL_TEXTURE_2D);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    glDrawArrays(GL_LINES, 0, 6);
    glPopClientAttrib();
    glPopAttrib();
}

void drawTile() {
    // A 2-by-2 square at z = 0 facing +z; texture v runs from 1 at the bottom edge to 0 at the
    // top.
    const float vertices[4][3] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    const float normals[4][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const float coords[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glNormalPointer(GL_FLOAT, 0, normals);
    glTexCoordPointer(2, GL_FLOAT, 0, coords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glPopClientAttrib();
}

void drawCube(int type) {
    const float* table = tables::f32(tables::kCubeVertices);
    const uint8_t* colors = tables::u8(tables::kCubeColors);
    if (!table || !colors) return;
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // Type 0 takes the first colour block and any other type takes the second; the same four
    // colours serve every face.
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors + 16 * (type == 0 ? 0 : 1));
    for (int f = 0; f < 6; ++f) {
        // The table is a fixed 24 vertices; only the normal is worked out here.
        const float* v = table + 12 * f;
        const V3 p{v[0], v[1], v[2]}, q{v[3], v[4], v[5]}, r{v[6], v[7], v[8]};
        // The face normal comes from the face's first three strip vertices; a zero or non-finite
        // length falls back to (0, 0, 1).
        V3 n = cross(sub(q, p), sub(r, p));
        const float m = std::sqrt(dot(n, n));
        n = (std::isfinite(m) && m > 0) ? V3{n[0] / m, n[1] / m, n[2] / m} : V3{0, 0, 1};
        const float normals[4][3] = {{n[0], n[1], n[2]}, {n[0], n[1], n[2]}, {n[0], n[1], n[2]}, {n[0], n[1], n[2]}};
        glVertexPointer(3, GL_FLOAT, 0, v);
        glNormalPointer(GL_FLOAT, 0, normals);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glPopClientAttrib();
}

void drawOctahedron() { drawSphere(octahedron()); }

void drawIcosahedron() { drawSphere(icosahedron()); }

void drawDodecahedron() {
    uint8_t faces[kDodecaFaces][5];
    // n counts only the faces that passed the index check, so it may be below kDodecaFaces.
    const int n = usableDodecaFaces(tables::u8(tables::kDodecaFaces), faces);
    const auto& v = dodecaVertices();
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    for (int f = 0; f < n; ++f) {
        // Only checked indices reach the copy; the driver never sees the table.
        float fan[5][3];
        V3 centre{0, 0, 0};
        for (int j = 0; j < 5; ++j) {
            std::memcpy(fan[j], v[faces[f][j]], sizeof fan[j]);
            for (int i = 0; i < 3; ++i) centre[i] += fan[j][i];
        }
        // The face normal is the direction of the sum of its corners, which points outward because
        // the solid is centred on the origin.
        const V3 n1 = unit(centre);
        const float normals[5][3] = {{n1[0], n1[1], n1[2]}, {n1[0], n1[1], n1[2]}, {n1[0], n1[1], n1[2]},
                                     {n1[0], n1[1], n1[2]}, {n1[0], n1[1], n1[2]}};
        glVertexPointer(3, GL_FLOAT, 0, fan);
        glNormalPointer(GL_FLOAT, 0, normals);
        // Each face is drawn as a fan of five around its first corner.
        glDrawArrays(GL_TRIANGLE_FAN, 0, 5);
    }
    glPopClientAttrib();
}

}  // namespace Primitives
