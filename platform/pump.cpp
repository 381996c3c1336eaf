// The event pump: once per main-loop pass it drains SDL's queue and turns the
// mouse, touch-screen fingers, keys and the controller into phone touches.
//
// Finger 0 has one owner at a time: the mouse, the controller's pointer (and
// its spin finger) or a synthetic pinch. Whoever holds it blocks the others
// until it lets go.
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/events.h"
#include "platform/input/finger_ids.h"
#include "platform/input/pinch.h"
#include "platform/pad.h"
#include "platform/platform.h"
#include "platform/pump_state.h"
#include "platform/state.h"

namespace plat {

// Key hotkeys and the mapper's tilt and pause land here during a pump; takeHotkeys hands them out
// and clears them, so each press is reported once.
Hotkeys g_hot;
input::PinchState g_pinch;
// Fed by keypad plus and minus, the mouse wheel and the mapper's pinch, and drained by stepPinch
// at the end of each pump.
float g_pinchQueue = 0;  // pending pinch amount, device points
// Set only by a left-button press that produced a touch and cleared by its release; while set, the
// mapper and the pinch leave finger 0 alone.
bool g_mouseDown = false;
double g_lastPump = 0;

namespace {

input::FingerIds g_fingers;                      // touch-screen fingers
// The last position is kept so that a release the window can no longer place still lifts at a real
// point; entries are erased on release.
std::map<int32_t, TouchEvent> g_fingerLast;      // their last touch, by id
// Starts at the centre of the 320 x 480 device screen (160 = 320 / 2, 240 = 480 / 2).
TouchEvent g_mouseLast{kTouchBegan, kFingerPointer, 160, 240};

// Only the holders this file owns are counted; the mapper knows its own pointer and spin.
bool finger0Taken() { return g_mouseDown || g_pinch.active; }

void emit(std::vector<TouchEvent>& out, int32_t phase, int32_t id, float x, float y) {
    out.push_back(TouchEvent{phase, id, x, y});
}

// Key repeats are ignored so a held key acts once. Hotkeys only set flags or queue pinch; every
// other key goes to the mapper, which may add touches to `mo`.
void onKeyDown(const SDL_KeyboardEvent& k, input::Output& mo) {
    if (k.repeat) return;
    const float step = g_cfg.input.wheel_pinch_step;
    switch (k.key) {
        case SDLK_RETURN:
            if (k.mod & SDL_KMOD_ALT) toggleFullscreen();
            return;  // plain Enter means nothing to the game
        case SDLK_F11: toggleFullscreen(); return;
        case SDLK_F3: g_hot.f3 = true; return;
        case SDLK_F12: g_hot.screenshot = true; return;
        case SDLK_PAGEUP: g_hot.tilt = -1; return;
        case SDLK_PAGEDOWN: g_hot.tilt = +1; return;
        case SDLK_KP_MINUS: g_pinchQueue -= step; return;
        case SDLK_KP_PLUS: g_pinchQueue += step; return;
        default: g_map.keyDown(int(k.key), g_orient, mo); return;
    }
}

void onMouseButton(const SDL_MouseButtonEvent& b, std::vector<TouchEvent>& out) {
    // Mouse events that SDL synthesises from touch are dropped because those fingers already
    // arrive through onFinger, and a second copy would double every touch.
    if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
    if (b.down) {
        // A press is refused while the setting is off or another holder has finger 0, so two
        // sources never drive finger 0 at once.
        if (!g_cfg.input.mouse_as_touch || g_pinch.active) return;
        if (g_map.pointerPressed() || g_map.spinActive()) return;
        float x, y;
        if (!windowToDevice(b.x, b.y, x, y)) return;  // no picture to press on
        g_mouseDown = true;
        g_map.setFinger0Taken(true);
        g_mouseLast = TouchEvent{kTouchBegan, kFingerPointer, x, y};
        out.push_back(g_mouseLast);
    } else {
        if (!g_mouseDown) return;
        g_mouseDown = false;
        g_map.setFinger0Taken(finger0Taken());  // a key later in this pass may press at once
        // A release must always arrive, even over a window without a picture
        // (minimised meanwhile): then the finger lifts where it was last seen.
        float x = g_mouseLast.x, y = g_mouseLast.y;
        windowToDevice(b.x, b.y, x, y);
        emit(out, kTouchEnded, kFingerPointer, x, y);
    }
}

void onMouseMotion(const SDL_MouseMotionEvent& m, std::vector<TouchEvent>& out) {
    // Motion counts only while the mouse holds finger 0; a position that cannot be placed is
    // skipped and g_mouseLast keeps the previous one.
    if (m.which == SDL_TOUCH_MOUSEID || !g_mouseDown) return;
    float x, y;
    if (!windowToDevice(m.x, m.y, x, y)) return;
    g_mouseLast = TouchEvent{kTouchMoved, kFingerPointer, x, y};
    out.push_back(g_mouseLast);
}

// SDL gives finger positions as fractions of the window, so they are scaled by its size: x 0.5 in
// an 800-wide window is 400. Downs need a placeable point and a free id; motion for an unknown
// finger is ignored.
void onFinger(const SDL_TouchFingerEvent& f, std::vector<TouchEvent>& out) {
    int w = 0, h = 0;
    if (g_win) SDL_GetWindowSize(g_win, &w, &h);
    float x = 0, y = 0;
    const bool placed = windowToDevice(f.x * float(w), f.y * float(h), x, y);
    switch (f.type) {
        case SDL_EVENT_FINGER_DOWN: {
            if (!placed) return;
            int32_t id = g_fingers.acquire(f.touchID, f.fingerID);
            if (id < 0) return;
            g_fingerLast[id] = TouchEvent{kTouchBegan, id, x, y};
            out.push_back(g_fingerLast[id]);
            return;
        }
        case SDL_EVENT_FINGER_MOTION: {
            int32_t id = g_fingers.find(f.touchID, f.fingerID);
            if (id < 0 || !placed) return;
            g_fingerLast[id] = TouchEvent{kTouchMoved, id, x, y};
            out.push_back(g_fingerLast[id]);
            return;
        }
        default: {  // up or cancelled
            int32_t id = g_fingers.release(f.touchID, f.fingerID);
            if (id < 0) return;
            // An unplaceable release falls back to the finger's last known position.
            if (!placed) {
                x = g_fingerLast[id].x;
                y = g_fingerLast[id].y;
            }
            g_fingerLast.erase(id);
            // A finger that goes up ends its touch; any other release, a cancelled finger, cancels
            // it.
            emit(out, f.type == SDL_EVENT_FINGER_UP ? kTouchEnded : kTouchCancelled, id, x, y);
            return;
        }
    }
}

}  // namespace

// Zero on the first pump (previous still 0), for a NaN previous, or when the clock went backwards;
// otherwise the gap capped at 0.1 s, so previous 10.0 and now 10.5 give 0.1.
double pumpTimeStep(double now, double previous) {
    if (!(previous > 0) || now < previous) return 0;
    return std::min(now - previous, 0.1);
}

void resetPump() {
    g_hot = Hotkeys{};
    g_pinch = input::PinchState{};
    g_pinchQueue = 0;
    g_mouseDown = false;
    g_lastPump = 0;
    g_fingers.clear();
    g_fingerLast.clear();
    g_mouseLast = TouchEvent{kTouchBegan, kFingerPointer, 160, 240};
}

Hotkeys takeHotkeys() {
    Hotkeys h = g_hot;
    g_hot = Hotkeys{};
    return h;
}

// Returns false once a quit event is seen, yet still drains the rest of the queue. Event touches
// come first in `out`, then the mapper's, then the pinch's.
bool pumpEvents(std::vector<TouchEvent>& out) {
    bool keepRunning = true;
    input::Output mo;  // the mapper's touches go after the events' own
    // Set before draining so keys handled in this pass see who holds finger 0.
    g_map.setFinger0Taken(finger0Taken());

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_EVENT_QUIT: keepRunning = false; break;
            case SDL_EVENT_WINDOW_FOCUS_GAINED: g_focused = true; break;
            case SDL_EVENT_WINDOW_FOCUS_LOST: g_focused = false; break;
            case SDL_EVENT_KEY_DOWN: onKeyDown(e.key, mo); break;
            case SDL_EVENT_KEY_UP: g_map.keyUp(int(e.key.key), g_orient, mo); break;
            case SDL_EVENT_MOUSE_MOTION: onMouseMotion(e.motion, out); break;
            case SDL_EVENT_MOUSE_BUTTON_DOWN:
            case SDL_EVENT_MOUSE_BUTTON_UP: onMouseButton(e.button, out); break;
            case SDL_EVENT_MOUSE_WHEEL:
                // The wheel's y amount times the configured step; a notch of 1 with a step of 10
                // queues 10 device points.
                g_pinchQueue += e.wheel.y * g_cfg.input.wheel_pinch_step;
                break;
            case SDL_EVENT_GAMEPAD_ADDED: openPad(e.gdevice.which); break;
            case SDL_EVENT_GAMEPAD_REMOVED:
                // Only the open controller's removal closes it; other controllers come and go
                // unnoticed.
                if (isOpenPad(e.gdevice.which)) closePad();
                break;
            case SDL_EVENT_FINGER_DOWN:
            case SDL_EVENT_FINGER_UP:
            case SDL_EVENT_FINGER_MOTION:
            case SDL_EVENT_FINGER_CANCELED: onFinger(e.tfinger, out); break;
            default: break;
        }
    }

    const double now = nowSeconds();
    const double dt = pumpTimeStep(now, g_lastPump);
    g_lastPump = now;

    input::PadState pad;
    readPad(pad, dt);
    // Set again because mouse events in this pass may have taken or freed finger 0 before the
    // controller is read.
    g_map.setFinger0Taken(finger0Taken());
    g_map.update(pad, g_orient, dt, mo);

    out.insert(out.end(), mo.touches.begin(), mo.touches.end());
    if (mo.tilt != 0) g_hot.tilt = mo.tilt;
    if (mo.pause) g_hot.pause = true;
    if (mo.pinch != 0) g_pinchQueue += mo.pinch;

    const bool blocked = g_mouseDown || g_map.pointerPressed() || g_map.spinActive();
    // The pinch waits while anything holds finger 0, and the queued amount stays pending.
    input::stepPinch(g_pinch, g_pinchQueue, blocked, out);
    return keepRunning;
}

}  // namespace plat
