#pragma once
// Two-finger pinches made up from a pending pinch amount (mouse wheel, keypad
// plus and minus, zoom actions): fingers 0 and 1 go down 60 points either side
// of the screen centre, move apart or together over six passes and lift.
#include <vector>

#include "platform/touch_event.h"

namespace plat::input {

struct PinchState {
    bool active = false;
    int frame = 0;
    int frames = 6;
    float cx = 160, cy = 240;
    float startHalf = 60;  // half the finger distance at the start
    float endHalf = 60;
};

// One pass. A running pinch moves on (and ends after its last move); otherwise,
// when `queue` holds an amount and finger 0 is free (`blocked` false), a new
// pinch starts that spreads the fingers by the whole queue (half distance
// clamped to 10..150) and empties it. Touches are appended to `out`.
void stepPinch(PinchState& p, float& queue, bool blocked, std::vector<TouchEvent>& out);

}  // namespace plat::input
