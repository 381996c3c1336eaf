#pragma once
// Stick response and the turn of directions between the screen as the player
// sees it and the phone's own (device) axes.
#include "platform/orient.h"

namespace plat::input {

// Dead-zone shaping of a stick deflection m (0..1 and beyond): 0 up to the
// inner radius (clamped to 0..0.9), rising to 1 at the outer radius (at least
// inner + 0.05, at most 1), squared on the quadratic curve.
float shapeMagnitude(float m, float inner, float outer, bool quadratic);

// shapeMagnitude applied to the length of (x, y), keeping the direction;
// (0, 0) when either the length or the shaped value is 0.
void shapeStick(float x, float y, float inner, float outer, bool quadratic, float& ox, float& oy);

// A direction given in screen axes (as the player sees the picture) turned into
// device axes for the orientation, and back.
void screenToDevice(Orient o, float x, float y, float& ox, float& oy);
void deviceToScreen(Orient o, float x, float y, float& ox, float& oy);

}  // namespace plat::input
