// The controls tab driven by id: the feel rows, the remapping pages with capture on the
// frame clock (store, cancel, time-out, tab change), conflict lines, the test area.
#include <gtest/gtest.h>

#include "key_event.h"
#include "page_driver.h"
#include "pages/test_area.h"
#include "ui/Theme.h"
#include "ui_items.h"

using oui::Action;
using ltest::registered;
using pagetest::PageDriver;

namespace {

constexpr auto kControls = &ol::App::pageControls;

}  // namespace

TEST(ControlsPage, FeelRowsStoreAndRumbleTestWithoutAController) {
    PageDriver d;
    ol::App& app = *d.app;
    d.frame(kControls);
    EXPECT_EQ(oui::ui().focusId, "c.page");
    d.act(kControls, "c.dzi", {Action::right});
    EXPECT_NEAR(d.stored().input.gamepad.deadzone_inner, 0.20f, 1e-4);
    d.act(kControls, "c.glyph", {Action::right, Action::right});
    EXPECT_EQ(d.stored().input.gamepad.glyphs, "xbox");
    d.frame(kControls);
    EXPECT_TRUE(oui::input().deviceForced);
    EXPECT_EQ(oui::input().device, oui::Device::Xbox);
    // Motion sensitivity refuses while tilt is off.
    const float sens = app.cfg->input.gamepad.motion_sensitivity;
    d.act(kControls, "c.tiltsens", {Action::right});
    EXPECT_EQ(app.cfg->input.gamepad.motion_sensitivity, sens);
    // Rumble 0: "rumble is off"; with strength and no pad: the error.
    d.act(kControls, "c.rtest", {Action::confirm});
    EXPECT_EQ(app.toastText, "rumble is off");
    app.cfg->input.gamepad.rumble = 0.5f;
    d.act(kControls, "c.rtest", {Action::confirm});
    EXPECT_EQ(app.toastText, "no controller connected");
    EXPECT_TRUE(app.toastError);
}

TEST(ControlsPage, PadPageStepsStoresConflictsAndCapturesWithReturn) {
    PageDriver d;
    ol::App& app = *d.app;
    app.controlsPage = 1;
    d.frame(kControls);
    EXPECT_TRUE(registered("c.pad.touch"));
    // "zoom_in" righttrigger -> one step left is lefttrigger: a conflict with zoom_out.
    d.act(kControls, "c.pad.zoom_in", {Action::left});
    EXPECT_EQ(d.stored().input.gamepad.bindings.at("zoom_in"), "lefttrigger");
    // Return on a focused row steps it and starts the capture; a cancel puts the binding back.
    d.frame(kControls, {}, "c.pad.touch");
    d.keys = {SDLK_RETURN};
    d.frame(kControls, {Action::confirm}, "c.pad.touch");
    ASSERT_EQ(app.capture, "pad:touch");
    EXPECT_EQ(app.cfg->input.gamepad.bindings.at("touch"), "b");  // stepped by confirm
    d.frame(kControls);                                            // the overlay
    EXPECT_FALSE(registered("c.page"));
    d.keys = {SDLK_ESCAPE};
    d.frame(kControls);
    EXPECT_TRUE(app.capture.empty());
    EXPECT_EQ(d.stored().input.gamepad.bindings.at("touch"), "a");
    EXPECT_GE(d.count("oa_SE_quit"), 1);
}

TEST(ControlsPage, KeyCaptureStoresTheKeyAfterTheArmingDelayAndTimesOut) {
    PageDriver d;
    ol::App& app = *d.app;
    app.controlsPage = 2;
    d.act(kControls, "c.key.tilt_left", {Action::confirm});
    ASSERT_EQ(app.capture, "key:tilt_left");
    // A key inside the first 0.15 s is ignored.
    d.keys = {SDLK_LEFT};
    d.frame(kControls);
    EXPECT_EQ(app.capture, "key:tilt_left");
    d.time += 0.2;
    d.keys = {SDLK_LEFT};
    d.frame(kControls);
    EXPECT_TRUE(app.capture.empty());
    EXPECT_EQ(d.stored().input.keyboard.keys.at("tilt_left"), "Left");
    EXPECT_GE(d.count("oa_SE_kettei"), 1);
    // "Left" is also spin_left: one conflict line.
    // A capture that gets nothing ends after five seconds with the binding untouched.
    d.act(kControls, "c.key.zoom_in", {Action::confirm});
    ASSERT_EQ(app.capture, "key:zoom_in");
    d.time += 5.1;
    d.frame(kControls);
    EXPECT_TRUE(app.capture.empty());
    EXPECT_EQ(app.cfg->input.keyboard.keys.at("zoom_in"), "=");
}

// The Return that started a capture is still held: the system's repeats of it are not a
// key for the binding; the next fresh press is.
TEST(ControlsPage, AHeldReturnIsNotCapturedByItsOwnRepeats) {
    PageDriver d;
    ol::App& app = *d.app;
    app.controlsPage = 2;
    d.act(kControls, "c.key.tilt_left", {Action::confirm});
    ASSERT_EQ(app.capture, "key:tilt_left");
    for (int i = 0; i < 10; ++i) {
        d.time += 0.05;
        d.events = {ovtest::keyEvent(SDLK_RETURN, true, SDL_KMOD_NONE, true)};
        d.frame(kControls);
    }
    EXPECT_EQ(app.capture, "key:tilt_left");
    d.events = {ovtest::keyEvent(SDLK_T)};
    d.frame(kControls);
    EXPECT_TRUE(app.capture.empty());
    EXPECT_EQ(d.stored().input.keyboard.keys.at("tilt_left"), "T");
}

TEST(ControlsPage, ATabChangeDuringACaptureRestoresTheSteppedBinding) {
    PageDriver d;
    ol::App& app = *d.app;
    app.controlsPage = 1;
    d.frame(kControls, {}, "c.pad.pause");
    d.keys = {SDLK_RETURN};
    d.frame(kControls, {Action::confirm}, "c.pad.pause");
    ASSERT_FALSE(app.capture.empty());
    EXPECT_EQ(d.stored().input.gamepad.bindings.at("pause"), "dpup");  // stepped and saved
    app.endCapture();  // what the main frame does on a tab change
    EXPECT_TRUE(app.capture.empty());
    EXPECT_EQ(d.stored().input.gamepad.bindings.at("pause"), "start");
    // The main frame that only empties the text is caught up on the next controls frame.
    d.frame(kControls, {}, "c.pad.pause");
    d.keys = {SDLK_RETURN};
    d.frame(kControls, {Action::confirm}, "c.pad.pause");
    app.capture.clear();
    d.frame(kControls);
    EXPECT_FALSE(ol::capturePending(app.captureState));
    EXPECT_EQ(d.stored().input.gamepad.bindings.at("pause"), "start");
}

TEST(ControlsPage, TestAreaTurnsSlowlyAndBackLeavesIt) {
    PageDriver d;
    ol::App& app = *d.app;
    app.controlsPage = 3;
    d.frame(kControls, {}, "c.testarea");
    EXPECT_TRUE(registered("c.testarea"));
    const float yaw = app.testYaw;
    d.frame(kControls, {}, "c.testarea");
    EXPECT_GT(app.testYaw, yaw);  // the slow constant turn
    EXPECT_FLOAT_EQ(app.testZoom, 1.0f);
    d.frame(kControls, {Action::back}, "c.testarea");
    d.frame(kControls);
    EXPECT_EQ(oui::ui().focusId, "c.page");
    EXPECT_EQ(app.controlsPage, 3);
}

TEST(ControlsPage, DefaultsResetBindingsToo) {
    PageDriver d;
    ol::App& app = *d.app;
    app.cfg->input.keyboard.keys["touch"] = "X";
    app.cfg->input.gamepad.bindings["touch"] = "y";
    d.frame(kControls, {Action::y});
    EXPECT_EQ(d.stored().input.keyboard.keys.at("touch"), "Space");
    EXPECT_EQ(d.stored().input.gamepad.bindings.at("touch"), "a");
}

namespace {

constexpr auto kMain = &ol::App::mainFrame;

SDL_Event padButton(int button) {
    SDL_Event e{};
    e.type = SDL_EVENT_GAMEPAD_BUTTON_DOWN;
    e.gbutton.button = Uint8(button);
    e.gbutton.down = true;
    return e;
}

}  // namespace

// Through the whole main frame: during a capture the confirm inputs (Space, Return, keypad
// Enter, the south button) are the binding, never a tab chosen or a focus moved; Escape and
// the pad's back button cancel.
TEST(ControlsCapture, TakesEveryConfirmInputAndCancelsOnEscapeOrPadBack) {
    struct Case {
        const char* what;
        int page;                // 1 controller buttons, 2 keyboard
        SDL_Event press;
        const char* stored;      // nullptr: cancelled, the binding stays
    };
    const Case cases[] = {
        {"space", 2, ovtest::keyEvent(SDLK_SPACE), "Space"},
        {"return", 2, ovtest::keyEvent(SDLK_RETURN), "Return"},
        {"keypad enter", 2, ovtest::keyEvent(SDLK_KP_ENTER), "Keypad Enter"},
        {"escape", 2, ovtest::keyEvent(SDLK_ESCAPE), nullptr},
        {"pad back on the keyboard page", 2, padButton(SDL_GAMEPAD_BUTTON_BACK), nullptr},
        {"south", 1, padButton(SDL_GAMEPAD_BUTTON_SOUTH), "a"},
        {"east", 1, padButton(SDL_GAMEPAD_BUTTON_EAST), "b"},
        {"pad back", 1, padButton(SDL_GAMEPAD_BUTTON_BACK), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageDriver d;
        ol::App& app = *d.app;
        app.cfg->enhancements.photosensitivity_notice_shown = true;
        app.mode = 1;
        app.tab = 3;
        app.controlsPage = c.page;
        const bool keyPage = c.page == 2;
        ov::BindingMap& map = keyPage ? app.cfg->input.keyboard.keys : app.cfg->input.gamepad.bindings;
        map["touch"] = keyPage ? "T" : "y";
        const std::string row = keyPage ? "c.key.touch" : "c.pad.touch";
        d.frame(kMain, {}, row);
        // The x action starts a controller capture without stepping the row.
        d.frame(kMain, {keyPage ? Action::confirm : Action::x}, row);
        ASSERT_EQ(app.capture, std::string(keyPage ? "key:" : "pad:") + "touch");
        d.frame(kMain);
        d.time += 0.2;  // armed
        d.events = {c.press};
        d.frame(kMain);
        d.frame(kMain);
        EXPECT_EQ(app.tab, 3);
        EXPECT_TRUE(app.capture.empty());
        const std::string want = c.stored ? c.stored : keyPage ? "T" : "y";
        EXPECT_EQ(map.at("touch"), want);
        if (c.stored) {
            EXPECT_EQ(keyPage ? d.stored().input.keyboard.keys.at("touch") : d.stored().input.gamepad.bindings.at("touch"),
                      want);
        }
    }
}

// Values edited by hand off their sliders' steps: showing the rows writes nothing, and the
// disabled motion-sensitivity row stays quiet until it is touched, then errs once.
TEST(ControlsPage, RowsShownOffTheirStepsWriteNothingAndStayQuiet) {
    PageDriver d;
    ol::App& app = *d.app;
    app.cfg->input.gamepad.deadzone_inner = 0.17f;
    app.cfg->input.gamepad.motion_sensitivity = 1.1f;  // its row is disabled: tilt is off
    for (int i = 0; i < 10; ++i) d.frame(kControls);
    EXPECT_FALSE(d.configExists());
    EXPECT_EQ(d.count("NGhit"), 0);
    EXPECT_FLOAT_EQ(app.cfg->input.gamepad.deadzone_inner, 0.17f);
    d.act(kControls, "c.tiltsens", {Action::right});
    for (int i = 0; i < 5; ++i) d.frame(kControls, {}, "c.tiltsens");
    EXPECT_EQ(d.count("NGhit"), 1);
    EXPECT_FALSE(d.configExists());
}
