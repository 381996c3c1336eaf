#pragma once
// The one open game controller: opening it under the gamepad settings,
// closing it, and reading a snapshot for the input mapper. Platform-internal
// (the host uses events.h). Main thread only.
#include "platform/input/mapper.h"
#include "platform/input/motion.h"
#include "platform/state.h"

namespace plat {

// Filtered accelerometer of the open controller (phone axes, g).
extern input::AccelFilter g_accel;

// Closes the open controller, if any; its motion reading becomes invalid.
void closePad();

// Whether `id` is the open controller.
bool isOpenPad(SDL_JoystickID id);

// Fills `pad` from the open controller (left untouched, disconnected, when none
// is open) and feeds its accelerometer into g_accel when motion tilt is on.
void readPad(input::PadState& pad, double dt);

}  // namespace plat
