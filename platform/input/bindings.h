#pragma once
// The action vocabulary of the input mapper and the parsing of the binding
// texts stored in config.json: controller button or trigger names for the six
// controller actions, SDL key names for the ten keyboard actions.
#include <array>
#include <string>

namespace plat::input {

// Controller actions, in slot order.
enum PadAction : int {
    kPadTouch = 0,
    kPadZoomIn,
    kPadZoomOut,
    kPadTiltLeft,
    kPadTiltRight,
    kPadPause,
    kPadActionCount
};
inline constexpr std::array<const char*, kPadActionCount> kActionNames = {
    "touch", "zoom_in", "zoom_out", "tilt_left", "tilt_right", "pause"};

// Keyboard actions, in slot order.
enum KeyAction : int {
    kKeyTouch = 0,
    kKeyTiltLeft,
    kKeyTiltRight,
    kKeyZoomIn,
    kKeyZoomOut,
    kKeySpinUp,
    kKeySpinDown,
    kKeySpinLeft,
    kKeySpinRight,
    kKeyPause,
    kKeyActionCount
};
inline constexpr std::array<const char*, kKeyActionCount> kKeyNames = {
    "touch",   "tilt_left", "tilt_right", "zoom_in",    "zoom_out",
    "spin_up", "spin_down", "spin_left",  "spin_right", "pause"};

// Entry i of the tables, or "" outside them.
const char* actionName(int i);
const char* keyActionName(int i);

enum class BindKind : int { None = 0, Button = 1, Trigger = 2 };

struct Binding {
    BindKind kind = BindKind::None;
    int index = -1;  // SDL gamepad button number, or SDL axis number for a trigger
    bool operator==(const Binding&) const = default;
};

// A controller binding text. Blanks, '-' and '_' are dropped and case is
// ignored, so "Left Shoulder", "left_shoulder" and "LEFTSHOULDER" agree; the
// short forms LT/L2, RT/R2, LB/L1 and RB/R1 are understood. Only buttons and the
// two trigger axes can be bound: stick axes and unknown names give None.
Binding parseBinding(const std::string& text);

// A key name as SDL names keys ("Space", "Left", "Q", "="). Empty text gives 0;
// a single character SDL does not know gives that character, lower-cased.
int parseKey(const std::string& text);

}  // namespace plat::input
