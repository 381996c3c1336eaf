#pragma once
// The one setting the launcher takes over from the game after a run: the
// emulated phone's orientation, which the game's hotkeys may have changed.
#include <string>

#include "support/config.h"

namespace ol {

// Reads config.json at `path` (empty: its default place) into a fresh
// configuration and copies only its game orientation into `into`. False,
// with `into` unchanged, when the file cannot be read or used. Saves nothing.
bool takeGameOrientation(ov::Config& into, const std::string& path = "");

}  // namespace ol
