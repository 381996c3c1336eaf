// The app delegate's pure rules: HUD places per rotation, the music layer
// for a life value, the tilt bands, the gauge's blinking segment and the zoom.
#include <cmath>

#include "game/app/orvanta_rules.h"

namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

int32_t bgmLayerForLife(float life, int32_t previous) {
    // Thresholds are tested from the highest down. Life 40 gives 4, 39.9 gives 3, and -1 or NaN
    // fails every test and keeps previous.
    if (life >= 90) return 6;
    if (life >= 70) return 5;
    if (life >= 40) return 4;
    if (life >= 0) return 3;
    return previous;
}

int32_t rotationForTilt(int32_t current, float x, float y, float z) {
    // A reading with |z| above 0.95, or with a NaN z, keeps the current rotation. Only angles at
    // or below zero (y ≤ 0) count, and a = -angle lies in 0..π.
    if (!(z >= -0.95f && z <= 0.95f)) return current;
    const float angle = std::atan2(y, x);
    if (!(angle <= 0)) return current;
    const float a = -angle;
    // The bands overlap, so the rotation holds near a border. For a = 0.9: from 0 it stays 0 (0.9
    // < π/3 ≈ 1.047), and from 90 it stays 90 (0.9 > π/4 ≈ 0.785).
    switch (current) {
        case 0:
            if (a > 3 * kPi / 4) return 180;
            if (a > kPi / 3) return 90;
            return 0;
        case 90:
            if (a > 3 * kPi / 4) return 180;
            if (a < kPi / 4) return 0;
            return 90;
        case 180:
            if (a < kPi / 4) return 0;
            if (a < 2 * kPi / 3) return 90;
            return 180;
        default:
            return current;
    }
}

float zoomTargetAfter(float target, float pinchDelta) {
    // One sixth of the pinch change is added and the result is clamped to 10..20. Example: target
    // 15 with delta 12 gives 17, and delta 60 gives 20.
    const float z = target + pinchDelta / 6.0f;
    return z < 10.0f ? 10.0f : z > 20.0f ? 20.0f : z;
}

int blinkingSegment(int32_t phase) {
    if (phase < 0) return -1;
    // Phases 0 to 9 count up through the segments and phases 10 to 20 count back down, so phase 13
    // gives segment 7.
    return phase <= 9 ? phase : 20 - phase;
}

HudLayout hudLayoutFor(int32_t scrnRot) {
    if (scrnRot == 0) return {kPi / 2, {-149, -229}, {0, 22}, {-149, 207}, {0, 22}, {-149, 196}, {0, 1}};
    if (scrnRot == 90) return {0, {-149, 229}, {22, 0}, {127, 229}, {22, 0}, {116, 229}, {1, 0}};
    // Every rotation other than 0 or 90 gets this layout.
    return {-kPi / 2, {149, 229}, {0, -22}, {149, -207}, {0, -22}, {149, -196}, {0, -1}};
}

void stepGauge(float alpha[10], float life) {
    // Example: life 35 gives n = 3, so segments 0 to 2 rise by 0.2 toward 1 and segments 3 to 9
    // fall toward 0.
    int n = life > 0 ? static_cast<int>(life / 10.0f) : 0;
    if (n > 10) n = 10;
    for (int i = 0; i < 10; ++i) {
        if (i < n)
            alpha[i] = alpha[i] + 0.2f >= 1.0f ? 1.0f : alpha[i] + 0.2f;
        else
            alpha[i] = alpha[i] - 0.2f <= 0.0f ? 0.0f : alpha[i] - 0.2f;
    }
}
