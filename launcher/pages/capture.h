#pragma once
// Capturing a new binding: after a short arming delay the next controller
// button (or a trigger pressed during the capture) or the next named key
// becomes the action's binding; Escape and the pad's back button cancel;
// five seconds without input give up. A cancelled or timed-out capture puts back the binding the action
// had when the capture began, even when the row that started it had already
// stepped its choice in the same frame.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pages/binding_tables.h"
#include "support/config.h"

namespace ol {

inline constexpr double kCaptureSeconds = 5.0;
inline constexpr double kCaptureArmDelay = 0.15;
inline constexpr int kTriggerPressed = 16000;  // axis value above which a trigger counts
inline constexpr uint32_t kKeyEscape = 27;
inline constexpr uint32_t kKeyReturn = 13;

enum class CaptureKind { Pad, Key };

struct CaptureState {
    std::string capture;      // "" idle, else "pad:" or "key:" + action id
    double deadline = 0;      // frame time at which the capture gives up
    bool ltHeld = false;      // trigger counted as pressed in the previous capture frame
    bool rtHeld = false;
    std::optional<std::string> original;  // the action's binding at the start; none: no entry
};

// What the pages pass in each capture frame.
struct CaptureInput {
    std::vector<uint32_t> keys;  // key codes pressed in this frame (any order)
    std::vector<int> padButtons; // SDL gamepad buttons pressed in this frame, in event order
    bool hasPad = false;         // a gamepad is open: the triggers below were read from it
    int leftTrigger = 0;         // 0..32767
    int rightTrigger = 0;
};

enum class CaptureOutcome {
    Idle,       // no capture was pending
    Pending,    // still waiting
    Stored,     // a new binding was stored: save, confirm sound
    Cancelled,  // Escape or the pad's back button: the original binding is back; back sound
    TimedOut,   // nothing within five seconds: the original binding is back; back sound
};

struct CaptureResult {
    CaptureOutcome outcome = CaptureOutcome::Idle;
    std::string stored;          // the new binding when Stored
    bool configChanged = false;  // save config.json: a stored binding, or one put back
};

// Starts a capture for `action`; `before` is the binding map as it was before
// anything in this frame changed it (the row's own step included).
void startCapture(CaptureState& st, CaptureKind kind, const std::string& action,
                  const ov::BindingMap& before, double now);

bool capturePending(const CaptureState& st);
// While a capture is pending it owns the input: the main frame must not turn
// keys or buttons into actions (tab changes, activations, focus moves), so
// any of them, Space, Return and the south button included, can be captured.
inline bool captureOwnsInput(const CaptureState& st) { return capturePending(st); }
bool captureIsKey(const CaptureState& st);
std::string captureAction(const CaptureState& st);
bool captureArmed(const CaptureState& st, double now);
// Whole seconds shown by the countdown: max(0, ceil(deadline - now)).
int captureSecondsLeft(const CaptureState& st, double now);

// The overlay's three texts.
struct CaptureTexts {
    std::string prompt;     // "press a key for" / "press a controller button for"
    std::string action;     // the action id itself
    std::string countdown;  // "<n> s   ·   esc cancels", or "esc / <back button> cancels" for a pad family
};
CaptureTexts captureTexts(const CaptureState& st, double now, Family family = Family::Keyboard);

// One frame of a pending capture against the configuration's input section.
CaptureResult stepCapture(CaptureState& st, const CaptureInput& in, double now, ov::InputCfg& input);

// Ends a pending capture from outside (tab change): the original binding is
// put back. True when that changed the configuration.
bool abandonCapture(CaptureState& st, ov::InputCfg& input);

}  // namespace ol
