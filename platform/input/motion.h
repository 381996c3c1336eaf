#pragma once
// Controller motion and rumble arithmetic: the accelerometer reading turned
// into the phone's gravity, its low-pass filter, and the motor levels.
#include <cstdint>

#include "platform/orient.h"

namespace plat::input {

// A controller accelerometer reading (m/s^2, SDL's axes) as the gravity a phone
// held in orientation `o` would report (in g). `sensitivity` scales the tilt
// angle around the way the phone is held.
void padAccelToPhone(const float* accel, Orient o, float sensitivity, float* out);

// Low-pass filter of the phone gravity with a time constant of 0.15 s. The
// first reading after a reset is taken as it is; a reading that is not finite
// is ignored.
struct AccelFilter {
    float value[3] = {0, 0, 0};
    bool valid = false;

    void add(const float* reading, double dt);
    void reset() { valid = false; }
};

// Motor level 0..65535 for a requested strength (0..1) scaled by the rumble
// setting k; rounded half away from zero. Non-finite input gives 0.
uint16_t rumbleLevel(float strength, float k);

}  // namespace plat::input
