// The expanding ring effect: grows from the core's surface and fades.
#include <algorithm>
#include <cmath>

#include "game/circle.h"
#include "game/data_tables.h"
#include "game/gl.h"

CRipple* CRipple::init() {
    CCircline::init();
    return this;
}

// Alpha 0 keeps the ripple invisible until create gives it a colour with alpha 1.
void CRipple::initParam() { color_.a = 0; }

void CRipple::create(float s, uint8_t r, uint8_t g, uint8_t b) {
    speed = s;
    // Progress runs from 2 down to 0; once it reaches 0, calc and draw do nothing until the next
    // create.
    progress = 2;
    color_ = {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

void CRipple::calc() {
    if (progress <= 0) return;
    // Each tick takes 2 x speed off, so speed 0.05 ends the ripple after 20 ticks.
    progress -= 2 * speed;
    if (progress < 0) {
        progress = 0;
        color_.a = 0;
    } else {
        // Alpha holds at sin(1), about 0.84, while progress is above 1, then falls to 0 with it.
        color_.a = std::sin(std::min(progress, 1.0f));
    }
}

void CRipple::draw() {
    if (progress <= 0) return;
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &color_.r);
    if (const float* spec = tables::f32(tables::kMatSpecularRipple)) glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, spec);
    glPushMatrix();
    // Radius grows from 0.85 at progress 2, through about 2.26 at progress 1, to 2.85 at progress
    // 0.
    const float s = 0.85f + 2.0f * std::sin((2.0f - progress) * 3.14159265f / 4.0f);
    glScalef(s, s, s);
    CCircline::draw();
    glPopMatrix();
}
