/*
 * Passes raw stick deflections through a dead-zone response curve and turns directions between
 * screen and device axes for each orientation. The two turns undo each other, so a direction sent
 * through one and then the other comes back unchanged.
 */
#include "platform/input/shaping.h"

#include <algorithm>
#include <cmath>

namespace plat::input {

float shapeMagnitude(float m, float inner, float outer, bool quadratic) {
    inner = std::clamp(inner, 0.0f, 0.9f);
    // Also catches NaN: a broken reading or setting never moves anything.
    if (!(m > inner)) return 0.0f;
    outer = std::max(outer, inner + 0.05f);
    // With inner 0.2, outer 0.8 and m 0.5, t = 0.3 / 0.6 = 0.5, or 0.25 on the quadratic curve; an
    // outer radius beyond 1 is treated as 1.
    float t = std::min((m - inner) / (std::min(outer, 1.0f) - inner), 1.0f);
    return quadratic ? t * t : t;
}

void shapeStick(float x, float y, float inner, float outer, bool quadratic, float& ox, float& oy) {
    float len = std::sqrt(x * x + y * y);
    float r = shapeMagnitude(len, inner, outer, quadratic);
    if (len == 0.0f || r == 0.0f) {
        ox = oy = 0.0f;
        return;
    }
    ox = x / len * r;
    oy = y / len * r;
}

void screenToDevice(Orient o, float x, float y, float& ox, float& oy) {
    switch (o) {
        case Orient::Portrait: ox = x; oy = y; break;
        case Orient::Flipped: ox = y; oy = -x; break;
        default: ox = -y; oy = x; break;  // landscape
    }
}

void deviceToScreen(Orient o, float x, float y, float& ox, float& oy) {
    switch (o) {
        case Orient::Portrait: ox = x; oy = y; break;
        case Orient::Flipped: ox = -y; oy = x; break;
        default: ox = y; oy = -x; break;  // landscape
    }
}

}  // namespace plat::input
