/*
 * Looks up action names by slot and turns binding texts into SDL gamepad buttons, trigger axes or
 * keycodes. The text is normalised first, and SDL's own name tables then do the matching.
 */
#include "platform/input/bindings.h"

#include <SDL3/SDL.h>

namespace plat::input {

const char* actionName(int i) {
    return (i >= 0 && i < kPadActionCount) ? kActionNames[i] : "";
}

const char* keyActionName(int i) {
    return (i >= 0 && i < kKeyActionCount) ? kKeyNames[i] : "";
}

Binding parseBinding(const std::string& text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        // For example, "Left_Shoulder" becomes "leftshoulder".
        if (c == ' ' || c == '\t' || c == '-' || c == '_') continue;
        s += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    if (s.empty()) return {};

    // The short forms are rewritten to SDL's full names before the lookup.
    if (s == "lt" || s == "l2") s = "lefttrigger";
    else if (s == "rt" || s == "r2") s = "righttrigger";
    else if (s == "lb" || s == "l1") s = "leftshoulder";
    else if (s == "rb" || s == "r1") s = "rightshoulder";

    SDL_GamepadButton b = SDL_GetGamepadButtonFromString(s.c_str());
    if (b != SDL_GAMEPAD_BUTTON_INVALID) return {BindKind::Button, int(b)};
    SDL_GamepadAxis a = SDL_GetGamepadAxisFromString(s.c_str());
    // Any other axis, such as a stick, falls through and gives None.
    if (a == SDL_GAMEPAD_AXIS_LEFT_TRIGGER || a == SDL_GAMEPAD_AXIS_RIGHT_TRIGGER)
        return {BindKind::Trigger, int(a)};
    return {};
}

int parseKey(const std::string& text) {
    if (text.empty()) return 0;
    SDL_Keycode k = SDL_GetKeyFromName(text.c_str());
    // SDL keycodes for printable characters equal their lower-case character, so a one-character
    // name SDL does not know still yields a usable key. Longer unknown names return SDLK_UNKNOWN,
    // which is 0.
    if (k == SDLK_UNKNOWN && text.size() == 1) {
        unsigned char c = static_cast<unsigned char>(text[0]);
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        return c;
    }
    return int(k);
}

}  // namespace plat::input
