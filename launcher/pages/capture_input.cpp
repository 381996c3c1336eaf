// The capture frame's input from the digest's keys, buttons and triggers.
#include "capture_input.h"

namespace ol {

// Keys come from a set, so they arrive ascending and unique. Triggers are read from the active
// pad, else from the first open pad. With no pad, hasPad stays false and stepCapture ignores the
// triggers.
CaptureInput readCaptureInput(const std::set<SDL_Keycode>& keys, const std::vector<int>& padButtons,
                              SDL_Gamepad* active, const std::vector<SDL_Gamepad*>& pads) {
    CaptureInput in;
    in.keys.assign(keys.begin(), keys.end());
    in.padButtons = padButtons;
    SDL_Gamepad* pad = active ? active : (pads.empty() ? nullptr : pads.front());
    if (pad) {
        in.hasPad = true;
        in.leftTrigger = SDL_GetGamepadAxis(pad, SDL_GAMEPAD_AXIS_LEFT_TRIGGER);
        in.rightTrigger = SDL_GetGamepadAxis(pad, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER);
    }
    return in;
}

}  // namespace ol
