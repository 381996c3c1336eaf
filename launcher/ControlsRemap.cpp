// Controller and keyboard remapping: the two binding pages with their conflict lines, and
// the capture that takes the next button or key pressed as a binding.
#include <cmath>

#include "App.h"
#include "pages/binding_conflicts.h"
#include "pages/binding_tables.h"
#include "pages/capture_input.h"
#include "ui/Input.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"

namespace ol {

namespace {

// Draws each conflict warning in the warn colour, one per kConflictPitch, from `top` moved up by
// the scroll offset `s`, with a 16 px margin on both sides.
void conflictLines(const std::vector<std::string>& lines, const oui::Rect& c, int top, int s) {
    int y = top;
    for (const std::string& line : lines) {
        oui::theme().text(line, float(c.x + 16), float(y - s), 16, oui::pal::warn, oui::Align::Left, float(c.w - 32),
                          oui::Role::Body);
        y += kConflictPitch;
    }
}

}  // namespace

// `key` picks a keyboard capture over a gamepad one, and `before` is the map the capture can put
// back. The App fields are mirrored at once, so the same frame already sees the capture as
// pending.
void App::startBindingCapture(bool key, const std::string& action, const ov::BindingMap& before) {
    startCapture(captureState, key ? CaptureKind::Key : CaptureKind::Pad, action, before, now);
    syncCaptureFields();
}

// Copies the capture state into the App fields that other code reads. Every call that can change
// `captureState` is followed by this call, so the two never differ between frames.
void App::syncCaptureFields() {
    capture = captureState.capture;
    captureDeadline = captureState.deadline;
    captureLtHeld = captureState.ltHeld;
    captureRtHeld = captureState.rtHeld;
}

void App::endCapture() {
    // The config is written only when abandoning the capture reports a change to the bindings.
    if (abandonCapture(captureState, cfg->input)) saveConfig();
    syncCaptureFields();
}

int App::controlsPadPage(const oui::Rect& c, int s) {
    oui::UI& ui = oui::ui();
    oui::Input& in = oui::input();
    // The connected device's family chooses the button names that the choices and the conflict
    // lines show.
    const Family family = Family(int(in.device));
    // The fixed array of 17 names is copied into a vector because the selector takes one.
    const std::array<std::string, 17> choiceArr = padChoices(family);
    const std::vector<std::string> choices(choiceArr.begin(), choiceArr.end());
    ov::BindingMap& bindings = cfg->input.gamepad.bindings;
    bool changed = false;
    for (size_t i = 0; i < kPadActions.size(); ++i) {
        const std::string action(kPadActions[i].id);
        const std::string id = "c.pad." + action;
        // The capture puts back the binding as it was before Return stepped the selector.
        const ov::BindingMap before = bindings;
        auto it = bindings.find(action);
        // An unbound action is looked up as an empty name.
        int index = padChoiceIndex(it == bindings.end() ? std::string_view() : std::string_view(it->second));
        // Rows are 36 px apart and 34 tall, moved up by the scroll, so row 2 starts at c.y - s +
        // 72. A true result means the index moved, and the row then stores the pad name at that
        // index.
        if (ui.selector(id, {c.x, c.y - s + 36 * int(i), c.w, 34}, std::string(kPadActions[i].label), choices, index,
                        "Left / right picks a button; x (or enter) waits for a press.")) {
            bindings[action] = std::string(kPadNames[size_t(index)]);
            changed = true;
        }
        // A capture starts only on the focused row, on x or Return, and only when none is pending.
        // It receives the map from before this frame's selector step.
        if (ui.focused(id) && (in.x || in.keys.count(SDLK_RETURN)) && !capturePending(captureState))
            startBindingCapture(false, action, before);
    }
    // Saves once per frame, however many rows changed.
    if (changed) saveConfig();
    const std::vector<std::string> lines = padConflictLines(bindings, family);
    conflictLines(lines, c, c.y + kPadConflictTop, s);
    // The note goes under the last conflict line: with 2 lines it sits at kPadConflictTop + 2 *
    // kConflictPitch.
    const int noteY = c.y + kPadConflictTop + kConflictPitch * int(lines.size());
    const int noteH = ui.textBlock({c.x + 16, noteY - s, c.w - 32, 60},
                                   "The left stick moves the finger and the right stick spins; they are not remappable.",
                                   15, oui::pal::textDim, oui::Align::Left, oui::Role::Body);
    // The height depends on the number of conflict lines and the note's drawn height, and it sets
    // how far the page can scroll.
    return padPageContentHeight(int(lines.size()), noteH);
}

int App::controlsKeyPage(const oui::Rect& c, int s) {
    oui::UI& ui = oui::ui();
    const ov::BindingMap& keys = cfg->input.keyboard.keys;
    for (size_t i = 0; i < kKeyActions.size(); ++i) {
        const std::string action(kKeyActions[i].id);
        auto it = keys.find(action);
        // An unbound action shows the text that keyValueText gives for an empty name.
        const std::string value = keyValueText(it == keys.end() ? std::string_view() : std::string_view(it->second));
        // The capture gets the whole key map as it stands before any new key is stored.
        if (ui.action("c.key." + action, {c.x, c.y - s + 36 * int(i), c.w, 34}, std::string(kKeyActions[i].label),
                      value, "Enter, then press the new key.", oui::pal::textSoft) &&
            !capturePending(captureState))
            startBindingCapture(true, action, keys);
    }
    const std::vector<std::string> lines = keyConflictLines(keys);
    conflictLines(lines, c, c.y + kKeyConflictTop, s);
    // Only the number of conflict lines changes this page's scroll height.
    return keyPageContentHeight(int(lines.size()));
}

void App::controlsCaptureOverlay(const oui::Rect& r) {
    oui::Theme& t = oui::theme();
    oui::Input& in = oui::input();
    // The texts are drawn from the state before this frame's input is stepped, so a result shows
    // from the next frame on.
    const CaptureTexts texts = captureTexts(captureState, now, Family(int(in.device)));
    t.text(texts.prompt, float(r.x), float(r.y + 110), 16, oui::pal::textSoft, oui::Align::Centre, float(r.w),
           oui::Role::Display);
    t.text(texts.action, float(r.x), float(r.y + 150), 30, oui::pal::focus, oui::Align::Centre, float(r.w),
           oui::Role::Display);
    t.text(texts.countdown, float(r.x), float(r.y + 210), 16, oui::pal::textDim, oui::Align::Centre, float(r.w),
           oui::Role::Body);
    // The overlay reads the input and steps the capture every frame it is drawn.
    const CaptureInput input = readCaptureInput(in.keys, in.padButtons, in.activePad, in.gamepads);
    // Stepping can store a binding, cancel or time out, and it reports whether the config changed.
    const CaptureResult res = stepCapture(captureState, input, now, cfg->input);
    if (res.configChanged) saveConfig();
    // A stored binding plays the confirm sound, and a cancel or a timeout plays the back sound.
    if (res.outcome == CaptureOutcome::Stored) t.sndConfirm();
    if (res.outcome == CaptureOutcome::Cancelled || res.outcome == CaptureOutcome::TimedOut) t.sndBack();
    // Mirrors the result, so a finished capture stops counting as pending for the tab.
    syncCaptureFields();
}

}  // namespace ol
