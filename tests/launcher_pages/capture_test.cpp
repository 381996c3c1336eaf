// Capture scripts on a virtual clock: arming, storing, cancel and time-out
// (both put back the binding the capture began with), triggers pressed during
// the capture, several keys in one frame and keys without a name.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include "pages/binding_conflicts.h"
#include "pages/capture.h"
#include "pages/capture_input.h"
#include "pages/key_lookup.h"

namespace {

using ol::CaptureInput;
using ol::CaptureKind;
using ol::CaptureOutcome;
using ol::CaptureState;

// Builds an input that carries only keyboard key codes; every other field keeps its default.
CaptureInput keys(std::vector<uint32_t> k) {
    CaptureInput in;
    in.keys = std::move(k);
    return in;
}
// Builds an input that carries only pad buttons; hasPad is left at its default, unlike triggers()
// below.
CaptureInput buttons(std::vector<int> b) {
    CaptureInput in;
    in.padButtons = std::move(b);
    return in;
}
// Sets hasPad together with both trigger readings, the form every trigger test below feeds in.
CaptureInput triggers(int lt, int rt) {
    CaptureInput in;
    in.hasPad = true;
    in.leftTrigger = lt;
    in.rightTrigger = rt;
    return in;
}

// Runs empty frames at 60 Hz from `from` until the capture ends; the outcome.
ol::CaptureResult idleUntilEnd(CaptureState& st, ov::InputCfg& cfg, double from, const CaptureInput& in = {}) {
    // Steps frame n at from + n / 60 seconds, so frame 30 is half a second on, and returns the
    // first result that is no longer Pending.
    ol::CaptureResult r;
    for (int n = 0; n < 60 * 10; ++n) {
        r = ol::stepCapture(st, in, from + n / 60.0, cfg);
        if (r.outcome != CaptureOutcome::Pending) return r;
    }
    // After 600 frames, ten seconds at 60 Hz, with no outcome, the last Pending result comes back
    // and the caller's expectation fails.
    return r;
}

TEST(CaptureController, ButtonBeforeArmingIsIgnoredAfterItIsStored) {
    ov::InputCfg cfg;
    CaptureState st;
    ol::startCapture(st, CaptureKind::Pad, "pause", cfg.gamepad.bindings, 10.0);
    EXPECT_EQ(st.capture, "pad:pause");
    // A capture starts with both triggers counted as held, so a trigger already down when it
    // starts cannot bind at once.
    EXPECT_TRUE(st.ltHeld && st.rtHeld);
    EXPECT_TRUE(ol::captureOwnsInput(st));

    // This is 0.10 s after the start, inside the arming delay (armed from 0.16 s, as the countdown
    // test shows), so the button is ignored and the binding keeps its default.
    auto r = ol::stepCapture(st, buttons({SDL_GAMEPAD_BUTTON_EAST}), 10.10, cfg);
    EXPECT_EQ(r.outcome, CaptureOutcome::Pending);
    EXPECT_EQ(cfg.gamepad.bindings["pause"], "start");

    // B is taken as "b": only Escape cancels a controller capture.
    r = ol::stepCapture(st, buttons({SDL_GAMEPAD_BUTTON_EAST}), 10.16, cfg);
    EXPECT_EQ(r.outcome, CaptureOutcome::Stored);
    EXPECT_EQ(r.stored, "b");
    EXPECT_TRUE(r.configChanged);
    EXPECT_EQ(cfg.gamepad.bindings["pause"], "b");
    // A stored capture is over: nothing is pending afterwards.
    EXPECT_FALSE(ol::capturePending(st));
}

// North and D-pad up arrive in one frame; the stored name comes from the one listed last.
TEST(CaptureController, LastButtonOfTheFrameWins) {
    ov::InputCfg cfg;
    CaptureState st;
    ol::startCapture(st, CaptureKind::Pad, "touch", cfg.gamepad.bindings, 0);
    auto r = ol::stepCapture(st, buttons({SDL_GAMEPAD_BUTTON_NORTH, SDL_GAMEPAD_BUTTON_DPAD_UP}), 0.2, cfg);
    EXPECT_EQ(r.stored, "dpup");
}

TEST(CaptureController, GuideButtonIsStoredUnderItsSdlName) {
    ov::InputCfg cfg;
    CaptureState st;
    ol::startCapture(st, CaptureKind::Pad, "touch", cfg.gamepad.bindings, 0);
    auto r = ol::stepCapture(st, buttons({SDL_GAMEPAD_BUTTON_GUIDE}), 0.2, cfg);
    EXPECT_EQ(r.stored, "guide");
}

// Escape cancels even 0.05 s after the start, before arming, and the default "a" is left
// untouched.
TEST(CaptureController, EscapeWithinTheArmingDelayCancels) {
    ov::InputCfg cfg;
    CaptureState st;
    ol::startCapture(st, CaptureKind::Pad, "touch", cfg.gamepad.bindings, 1.0);
    auto r = ol::stepCapture(st, keys({ol::kKeyEscape}), 1.05, cfg);
    EXPECT_EQ(r.outcome, CaptureOutcome::Cancelled);
    EXPECT_FALSE(r.configChanged);
    EXPECT_EQ(cfg.gamepad.bindings["touch"], "a");
}

// Return on a focused controller row steps its choice and starts the capture
// in the same frame; the binding before the step is the one put back.
TEST(CaptureController, CancelAndTimeOutRestoreTheBindingBeforeTheRowStepped) {
    for (bool viaTimeout : {false, true}) {
        ov::InputCfg cfg;
        // Snapshot taken before the row's step; startCapture receives this, not the current map,
        // and it is what a cancel or time-out restores.
        const ov::BindingMap before = cfg.gamepad.bindings;
        cfg.gamepad.bindings["touch"] = "b";  // the selector's step in the start frame
        CaptureState st;
        ol::startCapture(st, CaptureKind::Pad, "touch", before, 3.0);

        ol::CaptureResult r;
        if (viaTimeout) {
            // The deadline is 5 s after 3.0; the first frame stepped here is 3.0 + 1/60, and frame
            // 300 lands at 8.0 + 1/60, the first one past 8.0, which times out.
            r = idleUntilEnd(st, cfg, 3.0 + 1.0 / 60);
            EXPECT_EQ(r.outcome, CaptureOutcome::TimedOut);
        } else {
            // At 4.0 the capture is armed; Escape cancels even with another key, 'q', in the same
            // frame.
            r = ol::stepCapture(st, keys({ol::kKeyEscape, 'q'}), 4.0, cfg);
            EXPECT_EQ(r.outcome, CaptureOutcome::Cancelled);
        }
        EXPECT_TRUE(r.configChanged) << "the stepped choice was saved: the file needs the old one again";
        EXPECT_EQ(cfg.gamepad.bindings["touch"], "a");
        // With "a" back in place, no two pad actions share a button.
        EXPECT_TRUE(ol::padConflictLines(cfg.gamepad.bindings, ol::Family::Xbox).empty());
    }
}

// The entry is absent in the snapshot, so ending the capture removes the "a" set afterwards
// instead of keeping it.
TEST(CaptureController, MissingEntryStaysMissingAfterCancel) {
    ov::InputCfg cfg;
    cfg.gamepad.bindings.erase("pause");
    const ov::BindingMap before = cfg.gamepad.bindings;
    cfg.gamepad.bindings["pause"] = "a";
    CaptureState st;
    ol::startCapture(st, CaptureKind::Pad, "pause", before, 0);
    // abandonCapture reports true here because the map had to change back.
    EXPECT_TRUE(ol::abandonCapture(st, cfg));  // a tab change ends it
    EXPECT_EQ(cfg.gamepad.bindings.count("pause"), 0u);
    EXPECT_FALSE(ol::capturePending(st));
}

TEST(CaptureController, TriggerHeldFromTheStartCountsOnlyWhenPressedAgain) {
    ov::InputCfg cfg;
    CaptureState st;
    ol::startCapture(st, CaptureKind::Pad, "zoom_in", cfg.gamepad.bindings, 0);
    // Held through the whole capture: nothing, then the time-out.
    auto r = idleUntilEnd(st, cfg, 0.0, triggers(0, 32767));
    EXPECT_EQ(r.outcome, CaptureOutcome::TimedOut);
    EXPECT_EQ(cfg.gamepad.bindings["zoom_in"], "righttrigger");

    // The trigger is pressed at 20.1, inside the arming delay, released at 20.2 and then pressed
    // again: 16000 is not enough, only a reading above 16000 binds.
    ol::startCapture(st, CaptureKind::Pad, "touch", cfg.gamepad.bindings, 20.0);
    EXPECT_EQ(ol::stepCapture(st, triggers(32767, 0), 20.1, cfg).outcome, CaptureOutcome::Pending);
    EXPECT_EQ(ol::stepCapture(st, triggers(0, 0), 20.2, cfg).outcome, CaptureOutcome::Pending);  // released
    EXPECT_EQ(ol::stepCapture(st, triggers(16000, 0), 20.3, cfg).outcome, CaptureOutcome::Pending);  // not above 16000
    r = ol::stepCapture(st, triggers(16001, 0), 20.4, cfg);
    EXPECT_EQ(r.outcome, CaptureOutcome::Stored);
    EXPECT_EQ(cfg.gamepad.bindings["touch"], "lefttrigger");
}

TEST(CaptureController, TriggerPressedBeforeArmingIsNotTakenLater) {
    ov::InputCfg cfg;
    CaptureState st;
    ol::startCapture(st, CaptureKind::Pad, "touch", cfg.gamepad.bindings, 0);
    ol::stepCapture(st, triggers(0, 0), 0.05, cfg);
    // The press comes before arming, so the trigger counts as held, and at 0.20 it is still held,
    // so it must be let go and pressed again.
    ol::stepCapture(st, triggers(0, 30000), 0.10, cfg);  // pressed while not armed: remembered as held
    EXPECT_EQ(ol::stepCapture(st, triggers(0, 30000), 0.20, cfg).outcome, CaptureOutcome::Pending);
}

TEST(CaptureCountdown, ReadsFiveDownToZeroAtTheTimeOut) {
    ov::InputCfg cfg;
    CaptureState st;
    ol::startCapture(st, CaptureKind::Key, "zoom_in", cfg.keyboard.keys, 100.0);
    auto t = ol::captureTexts(st, 100.0);
    EXPECT_EQ(t.prompt, "press a key for");
    EXPECT_EQ(t.action, "zoom_in");
    EXPECT_EQ(t.countdown, "5 s   \xC2\xB7   esc cancels");
    // Seconds left round up and stop at zero: 4.5 s left shows 5, 4.0 shows 4, 0.01 shows 1, and
    // 0.2 s past the deadline shows 0.
    EXPECT_EQ(ol::captureSecondsLeft(st, 100.5), 5);
    EXPECT_EQ(ol::captureSecondsLeft(st, 101.0), 4);
    EXPECT_EQ(ol::captureSecondsLeft(st, 104.99), 1);
    EXPECT_EQ(ol::captureSecondsLeft(st, 105.2), 0);
    // Arming begins 0.16 s after the start: 100.15 is still unarmed, 100.16 is armed.
    EXPECT_FALSE(ol::captureArmed(st, 100.15));
    EXPECT_TRUE(ol::captureArmed(st, 100.16));

    // A pad capture changes the prompt; passing a Family adds that pad's back-button name to the
    // cancel hint.
    ol::startCapture(st, CaptureKind::Pad, "tilt_left", cfg.gamepad.bindings, 0);
    EXPECT_EQ(ol::captureTexts(st, 0).prompt, "press a controller button for");
    EXPECT_EQ(ol::captureTexts(st, 0).action, "tilt_left");
    // With a controller in use the line names its back button too, in the pad's own words.
    EXPECT_EQ(ol::captureTexts(st, 0, ol::Family::Xbox).countdown, "5 s   \xC2\xB7   esc / view cancels");
    EXPECT_EQ(ol::captureTexts(st, 0, ol::Family::PlayStation).countdown, "5 s   \xC2\xB7   esc / create cancels");
    EXPECT_EQ(ol::captureTexts(st, 0, ol::Family::Nintendo).countdown, "5 s   \xC2\xB7   esc / minus cancels");
}

// The pad's back button cancels either kind at any time, as Escape does, even when other
// buttons come in the same frame; the binding the capture began with stays.
TEST(CaptureController, PadBackCancelsBeforeAndAfterArming) {
    // Both kinds are tried before arming (0.05 s) and after it (0.5 s); South comes in the same
    // frame ahead of Back and is still not taken.
    for (CaptureKind kind : {CaptureKind::Pad, CaptureKind::Key})
        for (double at : {0.05, 0.5}) {
            ov::InputCfg cfg;
            CaptureState st;
            const ov::BindingMap& before = kind == CaptureKind::Pad ? cfg.gamepad.bindings : cfg.keyboard.keys;
            ol::startCapture(st, kind, "touch", before, 0);
            auto r = ol::stepCapture(st, buttons({SDL_GAMEPAD_BUTTON_SOUTH, SDL_GAMEPAD_BUTTON_BACK}), at, cfg);
            EXPECT_EQ(r.outcome, CaptureOutcome::Cancelled);
            // Both maps must keep their defaults, whichever kind was capturing.
            EXPECT_EQ(cfg.gamepad.bindings["touch"], "a");
            EXPECT_EQ(cfg.keyboard.keys["touch"], "Space");
        }
}

// Key names come from a fixed table here, so the script does not depend on
// the machine's keyboard layout.
const char* fakeName(uint32_t key) {
    // Fake key-name table: 'q', 'e', 0xF6 and 0x40000050 have names, and any other code gets the
    // empty string the tests treat as having no name.
    switch (key) {
        case 'q': return "Q";
        case 'e': return "E";
        case 0xF6: return "\xC3\x96";  // ö on a German layout is named "Ö"
        case 0x40000050u: return "Left";
        default: return "";            // no name
    }
}

// Installs fakeName for each test of this fixture; TearDown clears the seam again, and
// CaptureKeyNames below relies on that to get SDL's real names.
class CaptureKeyboard : public ::testing::Test {
protected:
    void SetUp() override { ol::key_lookup_seam::set(nullptr, nullptr, fakeName); }
    void TearDown() override { ol::key_lookup_seam::set(nullptr, nullptr, nullptr); }
    ov::InputCfg cfg;
    CaptureState st;
};

TEST_F(CaptureKeyboard, HighestNamedKeyOfTheFrameWins) {
    ol::startCapture(st, CaptureKind::Key, "touch", cfg.keyboard.keys, 0);
    // The highest code wins: 0xF6 beats 'q' (0x71) and 'e' (0x65), so the capture stores 0xF6's
    // name.
    auto r = ol::stepCapture(st, keys({'q', 0xF6, 'e'}), 0.2, cfg);
    EXPECT_EQ(r.outcome, CaptureOutcome::Stored);
    EXPECT_EQ(cfg.keyboard.keys["touch"], "\xC3\x96");
}

TEST_F(CaptureKeyboard, KeyWithoutANameIsSkipped) {
    ol::startCapture(st, CaptureKind::Key, "touch", cfg.keyboard.keys, 0);
    // A lone key with no name leaves the capture pending and the binding at "Space".
    auto r = ol::stepCapture(st, keys({0x40000123u}), 0.2, cfg);
    EXPECT_EQ(r.outcome, CaptureOutcome::Pending);
    EXPECT_EQ(cfg.keyboard.keys["touch"], "Space");
    // 0x40000123 is higher than 'e' but has no name, so it is skipped and 'e' is stored.
    r = ol::stepCapture(st, keys({'e', 0x40000123u}), 0.3, cfg);  // the unnamed one is higher
    EXPECT_EQ(r.stored, "E");
}

TEST_F(CaptureKeyboard, EscapeAmongTheKeysCancels) {
    ol::startCapture(st, CaptureKind::Key, "touch", cfg.keyboard.keys, 0);
    auto r = ol::stepCapture(st, keys({'q', ol::kKeyEscape}), 0.3, cfg);
    EXPECT_EQ(r.outcome, CaptureOutcome::Cancelled);
    EXPECT_EQ(cfg.keyboard.keys["touch"], "Space");
}

TEST_F(CaptureKeyboard, KeysBeforeArmingAreIgnored) {
    ol::startCapture(st, CaptureKind::Key, "touch", cfg.keyboard.keys, 0);
    // At 0.1 s the capture is not yet armed, so even Return is ignored.
    EXPECT_EQ(ol::stepCapture(st, keys({ol::kKeyReturn, 'q'}), 0.1, cfg).outcome, CaptureOutcome::Pending);
    EXPECT_EQ(cfg.keyboard.keys["touch"], "Space");
}

// Every key can be captured, the tab-switch keys Q and E included: the
// capture owns the input while it is pending.
TEST_F(CaptureKeyboard, TabSwitchKeysAreCaptured) {
    ol::startCapture(st, CaptureKind::Key, "tilt_left", cfg.keyboard.keys, 0);
    // While a capture is pending it owns the input, which lets the tab keys reach it.
    EXPECT_TRUE(ol::captureOwnsInput(st));
    auto r = ol::stepCapture(st, keys({'e'}), 0.2, cfg);
    EXPECT_EQ(r.stored, "E");
    // Conflict lines spell the key in lower case, so the stored "E" is reported as "e".
    EXPECT_EQ(ol::keyConflictLines(cfg.keyboard.keys),
              std::vector<std::string>{"conflict: e is used by more than one action"});
}

TEST_F(CaptureKeyboard, CaptureLeftMakesAConflictWithSpinLeft) {
    ol::startCapture(st, CaptureKind::Key, "tilt_left", cfg.keyboard.keys, 0);
    // 0x40000050 is named "Left" by the fake table, and the conflict line lowercases it.
    ol::stepCapture(st, keys({0x40000050u}), 0.5, cfg);
    EXPECT_EQ(ol::keyConflictLines(cfg.keyboard.keys),
              std::vector<std::string>{"conflict: left is used by more than one action"});
}

TEST_F(CaptureKeyboard, TimeOutAfterFiveSeconds) {
    ol::startCapture(st, CaptureKind::Key, "zoom_out", cfg.keyboard.keys, 0);
    // Exactly at the deadline, 5.0, the capture is still pending; one frame later it times out.
    EXPECT_EQ(ol::stepCapture(st, {}, 5.0, cfg).outcome, CaptureOutcome::Pending);  // not past the deadline
    auto r = ol::stepCapture(st, {}, 5.0 + 1.0 / 60, cfg);
    EXPECT_EQ(r.outcome, CaptureOutcome::TimedOut);
    // Nothing was changed before this capture started, so a time-out has nothing to write back.
    EXPECT_FALSE(r.configChanged);
    EXPECT_EQ(cfg.keyboard.keys["zoom_out"], "-");
}

TEST(CaptureKeyNames, RealSdlNamesOfCommonKeys) {
    ov::InputCfg cfg;
    CaptureState st;
    // Outside the fixture the real key names are used; each step is 0.2 s after its start, past
    // arming.
    ol::startCapture(st, CaptureKind::Key, "spin_up", cfg.keyboard.keys, 0);
    auto r = ol::stepCapture(st, keys({SDLK_F5}), 0.2, cfg);
    EXPECT_EQ(r.stored, "F5");
    ol::startCapture(st, CaptureKind::Key, "spin_up", cfg.keyboard.keys, 1);
    r = ol::stepCapture(st, keys({SDLK_KP_PLUS}), 1.2, cfg);
    EXPECT_EQ(r.stored, "Keypad +");
}

TEST(CaptureIdle, NothingHappensWithoutACapture) {
    ov::InputCfg cfg;
    CaptureState st;
    // With no capture started, stepping gives Idle and abandoning reports no change.
    EXPECT_EQ(ol::stepCapture(st, keys({'q'}), 1, cfg).outcome, CaptureOutcome::Idle);
    EXPECT_FALSE(ol::abandonCapture(st, cfg));
}

}  // namespace

namespace {

// A controller capture fed from an SDL virtual gamepad through the same
// reads the page makes.
TEST(CaptureVirtualPad, TriggerPressedDuringTheCaptureIsBound) {
    // A virtual gamepad drives the capture through readCaptureInput, the same read the page
    // performs.
    ASSERT_TRUE(SDL_Init(SDL_INIT_GAMEPAD)) << SDL_GetError();
    SDL_VirtualJoystickDesc desc;
    SDL_INIT_INTERFACE(&desc);
    desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
    desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
    desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
    desc.name = "capture pad";
    SDL_JoystickID id = SDL_AttachVirtualJoystick(&desc);
    ASSERT_NE(id, 0u) << SDL_GetError();
    SDL_Gamepad* pad = SDL_OpenGamepad(id);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    SDL_Joystick* js = SDL_GetGamepadJoystick(pad);
    // SDL_UpdateJoysticks makes the new axis values visible to the gamepad reads that follow.
    auto setTriggers = [&](int16_t lt, int16_t rt) {
        // A virtual trigger reads (raw + 32768) / 2: -32768 is at rest.
        SDL_SetJoystickVirtualAxis(js, SDL_GAMEPAD_AXIS_LEFT_TRIGGER, lt);
        SDL_SetJoystickVirtualAxis(js, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, rt);
        SDL_UpdateJoysticks();
    };
    // Both axes at rest read 0 through the formula above.
    setTriggers(-32768, -32768);

    ov::InputCfg cfg;
    CaptureState st;
    ol::startCapture(st, CaptureKind::Pad, "tilt_left", cfg.gamepad.bindings, 0);
    const std::set<SDL_Keycode> none;
    // The first step, at 0.2 with both triggers at rest, counts as their release, since a capture
    // starts with them held; without it the later press could not bind.
    EXPECT_EQ(ol::stepCapture(st, ol::readCaptureInput(none, {}, nullptr, {pad}), 0.2, cfg).outcome,
              CaptureOutcome::Pending);
    // The right trigger reads (32767 + 32768) / 2 = 32767, well above 16000, so it is stored as
    // "righttrigger".
    setTriggers(-32768, 32767);
    auto r = ol::stepCapture(st, ol::readCaptureInput(none, {}, nullptr, {pad}), 0.3, cfg);
    EXPECT_EQ(r.outcome, CaptureOutcome::Stored);
    EXPECT_EQ(cfg.gamepad.bindings["tilt_left"], "righttrigger");

    ol::startCapture(st, CaptureKind::Pad, "tilt_right", cfg.gamepad.bindings, 1);
    // Here a button comes through the second argument, with the pad in the third, and West is
    // stored as "x".
    r = ol::stepCapture(st, ol::readCaptureInput(none, {SDL_GAMEPAD_BUTTON_WEST}, pad, {}), 1.2, cfg);
    EXPECT_EQ(cfg.gamepad.bindings["tilt_right"], "x");

    // Keys from the digest's sorted set: Escape cancels.
    ol::startCapture(st, CaptureKind::Pad, "touch", cfg.gamepad.bindings, 2);
    // Escape and A arrive together; Escape cancels.
    r = ol::stepCapture(st, ol::readCaptureInput({SDLK_ESCAPE, SDLK_A}, {}, pad, {}), 2.2, cfg);
    EXPECT_EQ(r.outcome, CaptureOutcome::Cancelled);

    // Teardown runs in reverse order: close the gamepad, detach the virtual device, then shut the
    // subsystem.
    SDL_CloseGamepad(pad);
    SDL_DetachVirtualJoystick(id);
    SDL_QuitSubSystem(SDL_INIT_GAMEPAD);
}

}  // namespace
