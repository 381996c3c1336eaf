/*
 * Converts a controller accelerometer reading into the gravity a phone would report, smooths it
 * with an exponential low-pass filter, and scales rumble strengths to motor levels. AccelFilter
 * keeps its own value and a valid flag; reset clears the flag so the next finite reading is taken
 * whole.
 */
#include "platform/input/motion.h"

#include <algorithm>
#include <cmath>

namespace plat::input {

void padAccelToPhone(const float* a, Orient o, float sensitivity, float* out) {
    const float kPi = 3.14159265358979f;
    float gx = -a[0] / 9.80665f;
    float gy = -a[1] / 9.80665f;
    float gz = -a[2] / 9.80665f;
    float r = std::sqrt(gx * gx + gy * gy);
    // Angle of the in-plane gravity, turned a quarter turn and wrapped back into -pi..pi, so the
    // sensitivity scaling below stretches it around zero.
    float angle = std::atan2(gy, gx) + kPi / 2;
    if (angle > kPi) angle -= 2 * kPi;
    float offset = o == Orient::Portrait ? -1.5707964f : o == Orient::Flipped ? -0.1f : -3.0415928f;
    angle = angle * sensitivity + offset;
    out[0] = r * std::cos(angle);
    out[1] = r * std::sin(angle);
    out[2] = gz;
}

void AccelFilter::add(const float* reading, double dt) {
    // An extreme motion_sensitivity turns the angle into infinity and the
    // reading into NaN; one such value would stay in the filter for good.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(reading[i])) return;
    if (!valid) {
        for (int i = 0; i < 3; ++i) value[i] = reading[i];
        valid = true;
        return;
    }
    // Smoothing weight: with dt 0.15 s, k = 1 - e^-1 ≈ 0.63 of the gap is closed, and a dt of 0
    // leaves the value unchanged.
    double k = 1.0 - std::exp(-dt / 0.15);
    for (int i = 0; i < 3; ++i) value[i] += float((reading[i] - value[i]) * k);
}

uint16_t rumbleLevel(float strength, float k) {
    float v = strength * k;
    if (!std::isfinite(v)) return 0;
    v = std::clamp(v, 0.0f, 1.0f);
    return static_cast<uint16_t>(std::lround(double(v) * 65535.0));
}

}  // namespace plat::input
