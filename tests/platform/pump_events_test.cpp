// The event pump fed with pushed SDL events: the mouse as finger 0, touch-screen
// fingers, wheel and keypad pinches, hotkeys, focus and quit.
#include "pump_fixture.h"

#include <cmath>
#include <set>

namespace {

using pumptest::Pump;
using plat::TouchEvent;

void expectTouch(const TouchEvent& t, int phase, int id, float x, float y) {
    EXPECT_EQ(t.phase, phase);
    EXPECT_EQ(t.id, id);
    EXPECT_NEAR(t.x, x, 0.01);
    EXPECT_NEAR(t.y, y, 0.01);
}

// [SECTION] Mouse

TEST_F(Pump, MouseIsFingerZeroInDevicePoints) {
    start();
    mouseButton(true, 100, 50);
    mouseMotion(120, 60);
    mouseButton(false, 130, 70);
    ASSERT_TRUE(pump());
    ASSERT_EQ(touches.size(), 3u);
    expectTouch(touches[0], plat::kTouchBegan, 0, 100, 50);
    expectTouch(touches[1], plat::kTouchMoved, 0, 120, 60);
    expectTouch(touches[2], plat::kTouchEnded, 0, 130, 70);
}

TEST_F(Pump, MouseOutsideThePictureIsClamped) {
    start();
    SDL_Event e{};
    e.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
    e.button.windowID = windowId();
    e.button.which = 1;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.down = true;
    e.button.x = -50;
    e.button.y = 100000;
    push(e);
    pump();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_GE(touches[0].x, 0);
    EXPECT_LE(touches[0].x, 319);
    EXPECT_GE(touches[0].y, 0);
    EXPECT_LE(touches[0].y, 479);
}

TEST_F(Pump, MouseEventsThatAreNotATouchAreIgnored) {
    start();
    mouseMotion(100, 100);                                // not pressed
    mouseButton(true, 100, 100, SDL_BUTTON_RIGHT);        // not the left button
    mouseButton(false, 100, 100, SDL_BUTTON_RIGHT);
    mouseButton(false, 100, 100);                         // release without press
    mouseButton(true, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // a touch screen's echo
    pump();
    EXPECT_TRUE(touches.empty());
}

TEST_F(Pump, MouseAsTouchOff) {
    cfg.input.mouse_as_touch = false;
    start();
    mouseButton(true, 100, 100);
    mouseMotion(110, 100);
    mouseButton(false, 110, 100);
    pump();
    EXPECT_TRUE(touches.empty());
}

TEST_F(Pump, NoPictureDropsPressesButStillLiftsTheFinger) {
    start();
    mouseButton(true, 100, 50);
    pump();
    ASSERT_EQ(touches.size(), 1u);

    // What a minimised window looks like to the pump: no picture to hit.
    SDL_Window* win = plat::g_win;
    plat::g_win = nullptr;
    SDL_Event up{};
    up.type = SDL_EVENT_MOUSE_MOTION;
    up.motion.which = 1;
    up.motion.x = 10;
    up.motion.y = 10;
    push(up);
    up = SDL_Event{};
    up.type = SDL_EVENT_MOUSE_BUTTON_UP;
    up.button.which = 1;
    up.button.button = SDL_BUTTON_LEFT;
    push(up);
    SDL_Event down = up;
    down.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
    down.button.down = true;
    push(down);
    pump();
    plat::g_win = win;

    ASSERT_EQ(touches.size(), 1u);  // no move, no second press: just the release
    expectTouch(touches[0], plat::kTouchEnded, 0, 100, 50);
    for (const TouchEvent& t : touches) {
        EXPECT_TRUE(std::isfinite(t.x));
        EXPECT_TRUE(std::isfinite(t.y));
    }
    // The mouse let go of finger 0: a pinch can start.
    wheel(1);
    pump();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, plat::kTouchBegan);
}

// [SECTION] Touch screen

TEST_F(Pump, TouchScreenTapIsOneFingerAndNoMouse) {
    start();
    finger(SDL_EVENT_FINGER_DOWN, 5, 200, 300);
    // What SDL makes of the same tap for programs that only read the mouse.
    mouseButton(true, 200, 300, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    finger(SDL_EVENT_FINGER_MOTION, 5, 210, 300);
    finger(SDL_EVENT_FINGER_UP, 5, 220, 300);
    mouseButton(false, 220, 300, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    pump();
    ASSERT_EQ(touches.size(), 3u);
    const int id = touches[0].id;
    EXPECT_FALSE(id == 0 || id == 1 || id == 7 || id == 9) << id;
    expectTouch(touches[0], plat::kTouchBegan, id, 200, 300);
    expectTouch(touches[1], plat::kTouchMoved, id, 210, 300);
    expectTouch(touches[2], plat::kTouchEnded, id, 220, 300);
}

TEST_F(Pump, TouchScreenFingersNeverShareAnIdWithReservedFingers) {
    start();
    // SDL finger ids 5 and 7 would have become 7 (spin) and 9 (scripted tap),
    // and 1005 the same finger as 5.
    const SDL_FingerID ids[] = {5, 7, 1005, 2007, 3};
    for (SDL_FingerID f : ids) finger(SDL_EVENT_FINGER_DOWN, f, 160, 240);
    pump();
    ASSERT_EQ(touches.size(), 5u);
    std::set<int> seen;
    for (const TouchEvent& t : touches) {
        EXPECT_FALSE(t.id == 0 || t.id == 1 || t.id == 7 || t.id == 9) << t.id;
        EXPECT_TRUE(seen.insert(t.id).second) << "shared id " << t.id;
    }
    // Each finger keeps its id until it lifts; a cancel ends it too.
    finger(SDL_EVENT_FINGER_MOTION, 1005, 100, 100);
    finger(SDL_EVENT_FINGER_CANCELED, 7, 100, 100);
    pump();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].id, 4);  // 1005 was the third finger: ids 2, 3, 4
    EXPECT_EQ(touches[0].phase, plat::kTouchMoved);
    EXPECT_EQ(touches[1].id, 3);
    EXPECT_EQ(touches[1].phase, plat::kTouchCancelled);
}

TEST_F(Pump, UnknownFingersAreDropped) {
    start();
    finger(SDL_EVENT_FINGER_MOTION, 42, 100, 100);
    finger(SDL_EVENT_FINGER_UP, 42, 100, 100);
    pump();
    EXPECT_TRUE(touches.empty());
}

// [SECTION] Pinches

TEST_F(Pump, TwoWheelNotchesMakeOnePinch) {
    cfg.input.wheel_pinch_step = 30;
    start();
    wheel(1);
    wheel(1);
    std::vector<std::vector<TouchEvent>> passes;
    for (int i = 0; i < 10; ++i) {
        pump();
        passes.push_back(touches);
    }
    ASSERT_EQ(passes[0].size(), 2u);
    expectTouch(passes[0][0], plat::kTouchBegan, 0, 100, 240);
    expectTouch(passes[0][1], plat::kTouchBegan, 1, 220, 240);
    expectTouch(passes[6][1], plat::kTouchMoved, 1, 280, 240);
    expectTouch(passes[7][0], plat::kTouchEnded, 0, 40, 240);
    expectTouch(passes[7][1], plat::kTouchEnded, 1, 280, 240);
    EXPECT_TRUE(passes[8].empty());
    EXPECT_TRUE(passes[9].empty());
}

TEST_F(Pump, KeypadPinchWaitsForTheMouse) {
    start();
    mouseButton(true, 100, 100);
    key(SDLK_KP_PLUS, true);
    pump();
    ASSERT_EQ(touches.size(), 1u);  // only the mouse
    pump();
    EXPECT_TRUE(touches.empty());
    mouseButton(false, 100, 100);
    pump();
    ASSERT_EQ(touches.size(), 3u);  // the release, then the pinch begins
    EXPECT_EQ(touches[0].phase, plat::kTouchEnded);
    expectTouch(touches[1], plat::kTouchBegan, 0, 100, 240);
    EXPECT_FLOAT_EQ(plat::g_pinch.endHalf, 90);
}

TEST_F(Pump, KeypadMinusPinchesIn) {
    start();
    key(SDLK_KP_MINUS, true);
    key(SDLK_KP_MINUS, true);
    key(SDLK_KP_MINUS, true);
    key(SDLK_KP_MINUS, true);
    pump();
    EXPECT_FLOAT_EQ(plat::g_pinch.endHalf, 10);  // 60 - 120, clamped
}

TEST_F(Pump, MouseDuringAPinchIsIgnoredDownAndUp) {
    start();
    wheel(1);
    pump();
    ASSERT_TRUE(plat::g_pinch.active);
    mouseButton(true, 100, 100);
    mouseButton(false, 100, 100);
    pump();
    for (const TouchEvent& t : touches) EXPECT_EQ(t.phase, plat::kTouchMoved);
}

// [SECTION] Keys and hotkeys

TEST_F(Pump, HotkeysCollectUntilTaken) {
    start();
    key(SDLK_F12, true);
    key(SDLK_F3, true);
    key(SDLK_PAGEUP, true);
    key(SDLK_PAGEDOWN, true);  // the later request wins
    pump();
    plat::Hotkeys h = plat::takeHotkeys();
    EXPECT_TRUE(h.screenshot);
    EXPECT_TRUE(h.f3);
    EXPECT_EQ(h.tilt, 1);
    EXPECT_FALSE(h.pause);
    h = plat::takeHotkeys();
    EXPECT_FALSE(h.screenshot);
    EXPECT_EQ(h.tilt, 0);
}

TEST_F(Pump, AutoRepeatIsIgnored) {
    start();
    key(SDLK_F12, true, SDL_KMOD_NONE, true);
    key(SDLK_KP_PLUS, true, SDL_KMOD_NONE, true);
    key(SDLK_SPACE, true, SDL_KMOD_NONE, true);
    pump();
    EXPECT_FALSE(plat::takeHotkeys().screenshot);
    EXPECT_TRUE(touches.empty());
    EXPECT_FALSE(plat::g_pinch.active);
}

TEST_F(Pump, BoundKeysReachTheMapperAfterTheEventsTouches) {
    start();
    key(SDLK_SPACE, true);  // the touch key presses the virtual pointer
    finger(SDL_EVENT_FINGER_DOWN, 1, 50, 50);
    pump();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].id, 2);  // the finger came first in the queue...
    expectTouch(touches[1], plat::kTouchBegan, 0, 160, 240);  // ...the mapper's touch follows
    key(SDLK_SPACE, false);
    pump();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, plat::kTouchEnded);
}

TEST_F(Pump, KeyboardPauseAndTiltBecomeHotkeys) {
    cfg.input.keyboard.keys["pause"] = "P";
    start();
    key(SDLK_P, true);
    key(SDLK_Q, true);
    pump();
    plat::Hotkeys h = plat::takeHotkeys();
    EXPECT_TRUE(h.pause);
    EXPECT_EQ(h.tilt, -1);
}

TEST_F(Pump, EnterAloneDoesNothingAltEnterTogglesFullScreen) {
    cfg.input.keyboard.keys["touch"] = "Return";  // even when bound, plain Enter is swallowed
    start();
    const bool before = (SDL_GetWindowFlags(plat::window()) & SDL_WINDOW_FULLSCREEN) != 0;
    key(SDLK_RETURN, true);
    key(SDLK_RETURN, false);
    pump();
    EXPECT_TRUE(touches.empty());
    EXPECT_EQ((SDL_GetWindowFlags(plat::window()) & SDL_WINDOW_FULLSCREEN) != 0, before);

    key(SDLK_RETURN, true, SDL_KMOD_RALT);
    pump();
    EXPECT_TRUE(touches.empty());
    // An X server without a window manager never grants full screen.
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "offscreen") != 0)
        GTEST_SKIP() << "full screen is not observable under " << SDL_GetCurrentVideoDriver();
    EXPECT_NE((SDL_GetWindowFlags(plat::window()) & SDL_WINDOW_FULLSCREEN) != 0, before);
    key(SDLK_F11, true);
    pump();
    EXPECT_EQ((SDL_GetWindowFlags(plat::window()) & SDL_WINDOW_FULLSCREEN) != 0, before);
}

// [SECTION] Window, quit and time

TEST_F(Pump, FocusFollowsTheWindow) {
    start();
    simple(SDL_EVENT_WINDOW_FOCUS_LOST);
    pump();
    EXPECT_FALSE(plat::windowFocused());
    simple(SDL_EVENT_WINDOW_FOCUS_GAINED);
    pump();
    EXPECT_TRUE(plat::windowFocused());
}

TEST_F(Pump, QuitStillHandlesTheRestOfTheQueue) {
    start();
    simple(SDL_EVENT_QUIT);
    key(SDLK_F12, true);
    mouseButton(true, 10, 10);
    EXPECT_FALSE(pump());
    EXPECT_TRUE(plat::takeHotkeys().screenshot);
    EXPECT_EQ(touches.size(), 1u);
    EXPECT_TRUE(pump());
}

TEST_F(Pump, FirstPumpHasNoTimeStep) {
    start();
    plat::resetPump();
    EXPECT_EQ(plat::g_lastPump, 0.0);
    pump();
    EXPECT_GT(plat::g_lastPump, 0.0);
    // A swipe key queued now has run no tick after a pump with dt 0...
    key(SDLK_RIGHT, true);
    plat::g_lastPump = 0;
    pump();
    EXPECT_TRUE(fingerTouches(7).empty());
    // ...and a pump after a long stall runs at most three 60 Hz ticks.
    plat::g_lastPump = plat::nowSeconds() - 2.0;
    pump();
    ASSERT_EQ(fingerTouches(7).size(), 3u);
    EXPECT_EQ(fingerTouches(7)[0].phase, plat::kTouchBegan);
}

}  // namespace
