#pragma once
// The system lists the pages show, read through SDL: open gamepads with their
// names and GUID texts, controller names for the support text, and the audio
// playback devices.
#include <string>
#include <vector>

#include <SDL3/SDL.h>

#include "settings_rows.h"

namespace ol {

// One entry per pad, in the given order: SDL's name ("" when it has none)
// and the GUID text of its joystick.
std::vector<PadEntry> padEntries(const std::vector<SDL_Gamepad*>& pads);

// The pads' names ("" when SDL gives none; the support text shows "?").
std::vector<std::string> controllerNames(const std::vector<SDL_Gamepad*>& pads);

// Names of the playback devices that have one, in SDL's order; empty when
// SDL gives no list.
std::vector<std::string> audioDeviceNames();

}  // namespace ol
