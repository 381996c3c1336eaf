#pragma once
// The event pump as the game host sees it: SDL's events turned into phone
// touches, the program's hotkeys, controller motion and rumble. Main thread
// only, after plat::init.
#include <cstdint>
#include <vector>

#include "platform/touch_event.h"

namespace plat {

// Requests collected by the pump until the host takes them.
struct Hotkeys {
    int32_t tilt = 0;         // -1 or +1: turn the emulated phone one step
    bool screenshot = false;  // F12
    bool f3 = false;          // F3
    bool pause = false;       // the controller's or keyboard's pause action
};

// Drains SDL's event queue and appends the touches it produced (mouse, touch
// screen, controller pointer and spin, key swipes, synthetic pinches) to `out`.
// Returns false when a quit was requested; every event is still handled.
bool pumpEvents(std::vector<TouchEvent>& out);

// The hotkeys since the last call; clears them.
Hotkeys takeHotkeys();

// The filtered controller accelerometer as the phone's gravity (in g). False
// when motion tilt is off, no controller is open or no reading came yet; the
// values are written only when true.
bool motionAccel(double& x, double& y, double& z);

// Rumbles the open controller with the motors at low and high (0..1) times the
// rumble setting, for `ms` milliseconds. Nothing without a controller or with
// the setting at 0.
void rumble(float low, float high, int ms);

// Time step of one pump from the clock values of this and the previous pump:
// 0 for the first pump or a clock that went back, at most 0.1 s after a stall.
double pumpTimeStep(double now, double previous);

}  // namespace plat
