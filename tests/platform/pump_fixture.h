#pragma once
// The event pump over a real SDL window (SDL's offscreen video driver, or the
// driver named in SDL_VIDEO_DRIVER) whose event queue the tests fill with
// SDL_PushEvent, as a person's mouse, keys and fingers would.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "key_event.h"
#include "platform/events.h"
#include "platform/pad.h"
#include "platform/platform.h"
#include "platform/pump_state.h"
#include "platform/state.h"
#include "platform/window_math.h"
#include "support/config.h"

namespace pumptest {

class Pump : public ::testing::Test {
protected:
    ov::Config cfg;
    std::vector<plat::TouchEvent> touches;  // the last pump's touches
    bool started = false;

    // Starts what the pump needs, as plat::init leaves it: SDL's video and
    // gamepad parts, a window (without GL: the pump never draws), the settings
    // copy and the configured mapper. Drains the events of opening the window.
    void start() {
#ifndef _WIN32
        SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
#endif
        // Test programs run side by side on one display, so this window may not
        // have the focus; SDL would then drop the controller's events.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD);
        ASSERT_TRUE(started) << SDL_GetError();
        plat::g_cfg = cfg;
        plat::g_map = plat::input::InputMapper{};
        plat::g_map.configure(cfg.input);
        plat::resetPump();
        plat::g_orient = plat::orientFromSetting(cfg.game.orientation);
        plat::g_focused = true;
        plat::g_win = SDL_CreateWindow("Orvanta", 960, 640, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(plat::g_win, nullptr) << SDL_GetError();
        pump();
        plat::takeHotkeys();
    }

    void TearDown() override {
        if (!started) return;
        plat::closePad();
        if (plat::g_win) SDL_DestroyWindow(plat::g_win);
        plat::g_win = nullptr;
        SDL_Quit();
    }

    bool pump() {
        touches.clear();
        return plat::pumpEvents(touches);
    }

    std::vector<plat::TouchEvent> fingerTouches(int id) const {
        std::vector<plat::TouchEvent> r;
        for (const plat::TouchEvent& t : touches)
            if (t.id == id) r.push_back(t);
        return r;
    }

    static Uint32 windowId() { return SDL_GetWindowID(plat::window()); }

    // Where a device point lies in the window, in SDL's window coordinates.
    static void windowPoint(float dx, float dy, float& wx, float& wy) {
        plat::deviceToWindowIn(plat::contentRect(), plat::displayOrientation(), dx, dy, wx, wy);
        float density = SDL_GetWindowPixelDensity(plat::window());
        if (density > 0) {
            wx /= density;
            wy /= density;
        }
    }

    static void push(SDL_Event e) { ASSERT_TRUE(SDL_PushEvent(&e)) << SDL_GetError(); }

    static void mouseButton(bool down, float dx, float dy, Uint8 button = SDL_BUTTON_LEFT,
                            SDL_MouseID which = 1) {
        SDL_Event e{};
        e.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
        e.button.windowID = windowId();
        e.button.which = which;
        e.button.button = button;
        e.button.down = down;
        e.button.clicks = 1;
        windowPoint(dx, dy, e.button.x, e.button.y);
        push(e);
    }

    static void mouseMotion(float dx, float dy, SDL_MouseID which = 1) {
        SDL_Event e{};
        e.type = SDL_EVENT_MOUSE_MOTION;
        e.motion.windowID = windowId();
        e.motion.which = which;
        e.motion.state = SDL_BUTTON_LMASK;
        windowPoint(dx, dy, e.motion.x, e.motion.y);
        push(e);
    }

    static void wheel(float y) {
        SDL_Event e{};
        e.type = SDL_EVENT_MOUSE_WHEEL;
        e.wheel.windowID = windowId();
        e.wheel.which = 1;
        e.wheel.y = y;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        push(e);
    }

    static void key(SDL_Keycode k, bool down, SDL_Keymod mod = SDL_KMOD_NONE, bool repeat = false) {
        SDL_Event e = ovtest::keyEvent(k, down, mod, repeat);
        e.key.windowID = windowId();
        push(e);
    }

    static void finger(SDL_EventType type, SDL_FingerID id, float dx, float dy, SDL_TouchID touch = 77) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchID = touch;
        e.tfinger.fingerID = id;
        e.tfinger.windowID = windowId();
        float wx, wy;
        windowPoint(dx, dy, wx, wy);
        int w = 0, h = 0;
        SDL_GetWindowSize(plat::window(), &w, &h);
        e.tfinger.x = wx / float(w);
        e.tfinger.y = wy / float(h);
        e.tfinger.pressure = 1;
        push(e);
    }

    static void simple(SDL_EventType type) {
        SDL_Event e{};
        e.type = type;
        e.window.windowID = windowId();
        push(e);
    }
};

}  // namespace pumptest
