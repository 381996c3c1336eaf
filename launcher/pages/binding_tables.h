#pragma once
// The remapping pages' fixed tables: the selectable controller button names,
// the controller and keyboard actions with their labels, and the button labels
// of each controller family.
#include <array>
#include <string>
#include <string_view>

namespace ol {

// Which button names are shown; the values are those of the UI toolkit's
// device family (keyboard 0, Xbox 1, PlayStation 2, Nintendo 3).
enum class Family : int { Keyboard = 0, Xbox = 1, PlayStation = 2, Nintendo = 3 };

struct ActionLabel {
    std::string_view id;
    std::string_view label;
};

// SDL gamepad names a controller action can be set to, "" (no button) last.
inline constexpr std::array<std::string_view, 17> kPadNames = {
    "a",     "b",    "x",         "y",        "leftshoulder", "rightshoulder",
    "lefttrigger", "righttrigger", "leftstick", "rightstick", "back", "start",
    "dpup",  "dpdown", "dpleft",  "dpright",  ""};
inline constexpr int kPadNoneIndex = 16;

inline constexpr std::array<ActionLabel, 6> kPadActions = {{
    {"touch", "touch"},
    {"zoom_in", "zoom in"},
    {"zoom_out", "zoom out"},
    {"tilt_left", "tilt left"},
    {"tilt_right", "tilt right"},
    {"pause", "pause"},
}};

// "pause" is a keyboard action of the game too, but it is neither shown nor
// set here, and the defaults do not bind it.
inline constexpr std::array<ActionLabel, 9> kKeyActions = {{
    {"touch", "touch"},
    {"spin_up", "spin up"},
    {"spin_down", "spin down"},
    {"spin_left", "spin left"},
    {"spin_right", "spin right"},
    {"tilt_left", "tilt left"},
    {"tilt_right", "tilt right"},
    {"zoom_in", "zoom in"},
    {"zoom_out", "zoom out"},
}};

// "none" for the empty name; a known name in the family's words (Xbox words
// for the keyboard family); any other name unchanged.
std::string padLabel(std::string_view name, Family family);

// Position of a binding in kPadNames (exact match), else kPadNoneIndex.
int padChoiceIndex(std::string_view binding);

// The 17 choices of a controller row, in kPadNames order.
std::array<std::string, 17> padChoices(Family family);

// A keyboard row's value: the key name with A to Z lower-cased, or "none".
std::string keyValueText(std::string_view keyName);

// Only A to Z are lowered: names from the system are stored as given and
// shown in lower case without touching other scripts.
std::string lowerAscii(std::string_view text);

}  // namespace ol
