// The title picture: dims to a glow while up and fades out when play starts.
#include "game/title.h"

#include <algorithm>
#include <cmath>

#include "game/data_tables.h"
#include "game/gl.h"
#include "platform/gles/shims.h"

namespace {
constexpr float kPi = 3.14159265358979f;
}

CTitle* CTitle::init() {
    tex = Texture2D::initWithImage("title.png");
    return this;
}

void CTitle::dealloc() {
    if (tex) tex->release();
    tex = nullptr;
}

void CTitle::initParam() {
    active = 1;
    alpha = 1;
    // The phase starts at 3π/2. calc adds π/30 to it on each call, modulo 2π, so one full cycle
    // takes 60 calls. draw never reads it; only isDone does.
    phase = 3 * kPi / 2;
    intensity = 1;
    target = 0.3f;
    fadeStep = 0.05f;
}

void CTitle::deactivate(bool now) {
    active = 0;
    // With now set, alpha is 0 and draw returns at once. Otherwise calc lowers alpha by 0.04 per
    // call, so 1 reaches 0 after 25 calls. Phase restarts at 0 so that isDone can hold as soon as
    // alpha is spent.
    alpha = now ? 0.0f : 1.0f;
    phase = 0;
    intensity = 1;
    target = 0.3f;
    fadeStep = 0.05f;
}

void CTitle::setIntensity(float i, float t, float step) {
    intensity = i;
    target = t;
    fadeStep = step;
}

void CTitle::calc() {
    if (active) {
        phase = std::fmod(phase + kPi / 30, 2 * kPi);
        // Intensity only moves down, by fadeStep per call, and never below target. From 1 with a
        // step of 0.05 it reaches 0.3 in about 14 calls, the last clamped to target. An intensity
        // already below target stays where it is.
        if (intensity > target) intensity = std::max(target, intensity - fadeStep);
    } else {
        alpha = std::max(0.0f, alpha - 0.04f);
        // Both alpha and phase floor at exactly 0, which is the equality isDone tests for.
        phase = std::max(0.0f, phase - 0.1f);
    }
}

void CTitle::draw(CGRect rect) {
    // Alpha acts here only as an on/off test; it does not scale the drawn colour.
    if (alpha == 0 || !tex) return;
    uint8_t* colors = tables::u8(tables::kTitleColors);
    if (!colors) return;
    // For example, an intensity of 0.3 gives 255 × 0.3 = 76.5, truncated to 76. That grey goes
    // into the red, green and blue bytes of all 8 RGBA entries of the table itself, and the alpha
    // bytes are left as they are.
    const uint8_t v = static_cast<uint8_t>(255.0f * std::clamp(intensity, 0.0f, 1.0f));
    for (int i = 0; i < 8; ++i) colors[4 * i] = colors[4 * i + 1] = colors[4 * i + 2] = v;
    gles1::Disable(GL_DEPTH_TEST);
    gles1::Disable(GL_BLEND);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    gles1::Enable(GL_TEXTURE_2D);
    // MODULATE multiplies each texel by the per-vertex grey, which is what dims the picture toward
    // the glow.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The colour array must be bound before drawInRect issues the vertices.
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    tex->drawInRect(rect);
}
