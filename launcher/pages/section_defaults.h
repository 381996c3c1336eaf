#pragma once
// The "defaults" button of the settings tabs: which part of config.json each
// tab puts back, and what the launcher must do at once afterwards.
#include <string>

#include "support/config.h"

namespace ol {

struct DefaultsEffect {
    bool reset = false;               // a known tab section was reset
    bool applyAudio = false;          // push volumes and device to the mixer
    bool stopMusic = false;           // the launcher music was on and the reset turned it off
    bool textScaleChanged = false;
    bool rebuildDisplayLists = false; // monitor or orientation may have changed
};

// "display", "audio", "input" reset their section; "game" resets the game and
// enhancements sections and the launcher section except "text_scale" and
// "on_play". Any other name changes nothing. Saves nothing.
DefaultsEffect resetTabDefaults(ov::Config& cfg, const std::string& section);

inline constexpr const char* kDefaultsLabel = "defaults";
inline constexpr const char* kDefaultsHelp = "Resets this tab to the original game's behaviour.";
inline constexpr const char* kDefaultsToast = "defaults restored";

}  // namespace ol
