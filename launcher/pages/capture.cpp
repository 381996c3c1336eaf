// The capture state machine of the remapping pages.
#include "capture.h"

#include <algorithm>
#include <cmath>

#include <SDL3/SDL.h>

#include "key_lookup.h"

namespace ol {

namespace {

// The "key:" or "pad:" prefix of the capture picks the map: the keyboard keys or the gamepad
// bindings.
ov::BindingMap& mapOf(const CaptureState& st, ov::InputCfg& input) {
    return captureIsKey(st) ? input.keyboard.keys : input.gamepad.bindings;
}

// Puts the binding the capture began with back; true when that changed the map.
bool restore(const CaptureState& st, ov::InputCfg& input) {
    ov::BindingMap& m = mapOf(st, input);
    std::string action = captureAction(st);
    auto it = m.find(action);
    // If the action had a binding, it is written back unless it is already there. For example,
    // original "a" with the row stepped to "b" writes "a" and reports a change.
    if (st.original) {
        if (it != m.end() && it->second == *st.original) return false;
        m[action] = *st.original;
        return true;
    }
    // If the action had no entry at the start, any entry added since is erased.
    if (it == m.end()) return false;
    m.erase(it);
    return true;
}

void clear(CaptureState& st) {
    st.capture.clear();
    st.original.reset();
}

// This is the cancel and timeout path. The map is restored first, then the state is cleared so
// capturePending turns false.
CaptureResult finish(CaptureState& st, ov::InputCfg& input, CaptureOutcome how) {
    CaptureResult r;
    r.outcome = how;
    r.configChanged = restore(st, input);
    clear(st);
    return r;
}

CaptureResult store(CaptureState& st, ov::InputCfg& input, const std::string& candidate) {
    CaptureResult r;
    r.outcome = CaptureOutcome::Stored;
    r.stored = candidate;
    ov::BindingMap& m = mapOf(st, input);
    // The entry is overwritten even when the candidate equals the old binding, which is why the
    // result always asks for a save.
    m[captureAction(st)] = candidate;
    r.configChanged = true;  // a stored capture is always saved
    clear(st);
    return r;
}

}  // namespace

void startCapture(CaptureState& st, CaptureKind kind, const std::string& action,
                  const ov::BindingMap& before, double now) {
    // The prefix is exactly 4 characters, the count captureAction strips off.
    st.capture = (kind == CaptureKind::Key ? "key:" : "pad:") + action;
    st.deadline = now + kCaptureSeconds;
    // Both triggers start as held, so a trigger already down when the capture opens must be
    // released and pressed again before it counts.
    st.ltHeld = true;
    st.rtHeld = true;
    auto it = before.find(action);
    // nullopt means the action had no entry, which is different from an entry holding "".
    st.original = it == before.end() ? std::nullopt : std::optional<std::string>(it->second);
}

bool capturePending(const CaptureState& st) { return !st.capture.empty(); }

bool captureIsKey(const CaptureState& st) { return st.capture.rfind("key:", 0) == 0; }

std::string captureAction(const CaptureState& st) {
    // For example, "key:touch" gives "touch", and a bare "key:" gives "".
    return st.capture.size() > 4 ? st.capture.substr(4) : std::string();
}

bool captureArmed(const CaptureState& st, double now) {
    // deadline - (5 - 0.15) is the start time plus 0.15, so input counts only strictly after 0.15
    // s.
    return now > st.deadline - (kCaptureSeconds - kCaptureArmDelay);
}

int captureSecondsLeft(const CaptureState& st, double now) {
    // For example, 3.2 s left shows 4; past the deadline it shows 0.
    return std::max(0, int(std::ceil(st.deadline - now)));
}

CaptureTexts captureTexts(const CaptureState& st, double now, Family family) {
    CaptureTexts t;
    t.prompt = captureIsKey(st) ? "press a key for" : "press a controller button for";
    t.action = captureAction(st);
    // The keyboard family names only esc; the other families add their label for the back button.
    const std::string cancel = family == Family::Keyboard ? "esc" : "esc / " + padLabel("back", family);
    t.countdown = std::to_string(captureSecondsLeft(st, now)) + " s   \xC2\xB7   " + cancel + " cancels";
    return t;
}

CaptureResult stepCapture(CaptureState& st, const CaptureInput& in, double now, ov::InputCfg& input) {
    if (!capturePending(st)) return {};
    // The pad's back button cancels as Escape does, so a controller alone can leave a
    // capture; it can still be chosen with left and right on the controller page.
    if (std::find(in.padButtons.begin(), in.padButtons.end(), int(SDL_GAMEPAD_BUTTON_BACK)) != in.padButtons.end())
        return finish(st, input, CaptureOutcome::Cancelled);
    // Before arming, only cancels act, so the press that opened the capture is not taken as the
    // new binding.
    const bool armed = captureArmed(st, now);
    std::string candidate;

    if (captureIsKey(st)) {
        std::vector<uint32_t> keys = in.keys;
        // Sorting makes the result independent of event order. Escape cancels even when other keys
        // share the frame, and otherwise the nameable key with the highest code wins.
        std::sort(keys.begin(), keys.end());
        for (uint32_t k : keys) {
            if (k == kKeyEscape) return finish(st, input, CaptureOutcome::Cancelled);
            if (!armed) continue;
            // A key the system cannot name could never be stored or read back.
            std::string name = keyNameOf(k);
            if (!name.empty()) candidate = name;
        }
    } else {
        if (std::find(in.keys.begin(), in.keys.end(), kKeyEscape) != in.keys.end())
            return finish(st, input, CaptureOutcome::Cancelled);
        if (armed) {
            // The last button in event order that SDL can name wins.
            for (int b : in.padButtons) {
                const char* n = SDL_GetGamepadStringForButton(SDL_GamepadButton(b));
                if (n && *n) candidate = n;
            }
        }
        // Triggers count only on a press that rises across capture frames. The held state is
        // updated even before arming, so a trigger held through the delay never counts. A trigger
        // overrides a button, and the right trigger overrides the left.
        if (in.hasPad) {
            bool lt = in.leftTrigger > kTriggerPressed;
            bool rt = in.rightTrigger > kTriggerPressed;
            if (armed && lt && !st.ltHeld) candidate = "lefttrigger";
            if (armed && rt && !st.rtHeld) candidate = "righttrigger";
            st.ltHeld = lt;
            st.rtHeld = rt;
        }
    }

    // A candidate is stored even in the frame that passes the deadline.
    if (!candidate.empty()) return store(st, input, candidate);
    if (now > st.deadline) return finish(st, input, CaptureOutcome::TimedOut);
    CaptureResult r;
    r.outcome = CaptureOutcome::Pending;
    return r;
}

// Same restore as a cancel, but with no outcome; it only reports whether the map changed.
bool abandonCapture(CaptureState& st, ov::InputCfg& input) {
    if (!capturePending(st)) return false;
    bool changed = restore(st, input);
    clear(st);
    return changed;
}

}  // namespace ol
