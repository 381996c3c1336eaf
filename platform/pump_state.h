#pragma once
// The event pump's own state, for the platform layer's files and its tests.
// Main thread only.
#include "platform/events.h"
#include "platform/input/pinch.h"

namespace plat {

extern Hotkeys g_hot;              // collected until takeHotkeys()
extern input::PinchState g_pinch;  // the running synthetic pinch
extern float g_pinchQueue;         // pending pinch amount, device points
extern bool g_mouseDown;           // the mouse holds finger 0
extern double g_lastPump;          // clock value of the previous pump, 0 before the first

// Back to the state at program start: no pinch, nothing queued, no mouse or
// touch-screen finger down, no hotkeys, first pump next.
void resetPump();

}  // namespace plat
