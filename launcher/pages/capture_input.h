#pragma once
// Builds a capture frame's input from what the UI toolkit's input digest
// collected: the frame's key codes and pad buttons, and the triggers of the
// active pad (or the first open one).
#include <set>
#include <vector>

#include <SDL3/SDL.h>

#include "capture.h"

namespace ol {

// `pads` are the open gamepads; `active` the one used last (may be null).
CaptureInput readCaptureInput(const std::set<SDL_Keycode>& keys, const std::vector<int>& padButtons,
                              SDL_Gamepad* active, const std::vector<SDL_Gamepad*>& pads);

}  // namespace ol
