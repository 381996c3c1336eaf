// The input digest: SDL events to actions, pointer, wheel, gamepads and auto-repeat.
#include "ui/Input.h"

#include <algorithm>
#include <cmath>

#include <SDL3/SDL.h>

#include "ui/Gfx.h"

namespace oui {

// One process-wide Input, created on first use.
Input& input() {
    static Input instance;
    return instance;
}

namespace inputmap {

int actionForKey(SDL_Keycode key, SDL_Keymod mod) {
    switch (key) {
        case SDLK_W: case SDLK_UP: return int(Action::up);
        case SDLK_S: case SDLK_DOWN: return int(Action::down);
        case SDLK_A: case SDLK_LEFT: return int(Action::left);
        case SDLK_D: case SDLK_RIGHT: return int(Action::right);
        // Tab moves focus down, and Shift+Tab moves it up.
        case SDLK_TAB: return int((mod & SDL_KMOD_SHIFT) ? Action::up : Action::down);
        case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_SPACE: return int(Action::confirm);
        case SDLK_ESCAPE: case SDLK_BACKSPACE: return int(Action::back);
        case SDLK_Q: case SDLK_PAGEUP: return int(Action::tabPrev);
        case SDLK_E: case SDLK_PAGEDOWN: return int(Action::tabNext);
        case SDLK_F5: return int(Action::start);
        case SDLK_X: return int(Action::x);
        case SDLK_R: return int(Action::y);
        default: return -1;
    }
}

int actionForButton(int button) {
    switch (button) {
        case SDL_GAMEPAD_BUTTON_SOUTH: return int(Action::confirm);
        case SDL_GAMEPAD_BUTTON_EAST: return int(Action::back);
        case SDL_GAMEPAD_BUTTON_WEST: return int(Action::x);
        case SDL_GAMEPAD_BUTTON_NORTH: return int(Action::y);
        case SDL_GAMEPAD_BUTTON_START: return int(Action::start);
        case SDL_GAMEPAD_BUTTON_LEFT_SHOULDER: return int(Action::tabPrev);
        case SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER: return int(Action::tabNext);
        case SDL_GAMEPAD_BUTTON_DPAD_UP: return int(Action::up);
        case SDL_GAMEPAD_BUTTON_DPAD_DOWN: return int(Action::down);
        case SDL_GAMEPAD_BUTTON_DPAD_LEFT: return int(Action::left);
        case SDL_GAMEPAD_BUTTON_DPAD_RIGHT: return int(Action::right);
        default: return -1;
    }
}

// Any gamepad type not listed here, including unknown ones, is shown with Xbox labels.
Device deviceForType(SDL_GamepadType type) {
    switch (type) {
        case SDL_GAMEPAD_TYPE_PS3: case SDL_GAMEPAD_TYPE_PS4: case SDL_GAMEPAD_TYPE_PS5: return Device::PlayStation;
        case SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_PRO:
        case SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
        case SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
        case SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return Device::Nintendo;
        default: return Device::Xbox;
    }
}

}  // namespace inputmap

bool& Input::flag(Action a) {
    // The pointer table must follow the order of the Action enum, because it is indexed by the
    // action's number.
    bool* flags[kActionCount] = {&up, &down, &left, &right, &confirm, &back, &tabPrev, &tabNext, &start, &x, &y};
    return *flags[int(a)];
}

// flag only hands out a reference; this read never writes through it.
bool Input::get(Action a) const { return const_cast<Input*>(this)->flag(a); }

void Input::fire(int action) {
    // Ignores -1, the maps' value for "no action", and anything out of range.
    if (action >= 0 && action < kActionCount) flag(Action(action)) = true;
}

void Input::beginFrame() {
    // Only per-frame events are cleared here. pointerDown, the stick, the d-pad repeat state, the
    // device and the gamepad list carry over between frames.
    for (int i = 0; i < kActionCount; ++i) flag(Action(i)) = false;
    pointerMoved = pointerPressed = pointerReleased = false;
    wheel = 0;
    keys.clear();
    padButtons.clear();
    drop.clear();
    focusLost = focusGained = false;
}

void Input::pointerAt(float wx, float wy) { gfx().toCanvas(wx, wy, pointerX, pointerY); }

void Input::activate(SDL_Gamepad* pad) {
    activePad = pad;
    usingPointer = false;
    // A null pad still clears usingPointer but leaves the device label unchanged.
    if (!deviceForced && pad) device = inputmap::deviceForType(SDL_GetGamepadType(pad));
}

static SDL_Gamepad* findPad(const std::vector<SDL_Gamepad*>& pads, SDL_JoystickID id) {
    for (SDL_Gamepad* p : pads)
        if (SDL_GetGamepadID(p) == id) return p;
    return nullptr;
}

void Input::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_EVENT_QUIT: quitRequested = true; break;
        case SDL_EVENT_WINDOW_FOCUS_GAINED: focusGained = true; break;
        case SDL_EVENT_WINDOW_FOCUS_LOST: focusLost = true; break;
        case SDL_EVENT_KEY_DOWN: {
            if (!deviceForced) device = Device::Keyboard;
            usingPointer = false;
            // Only fresh presses count as raw keys: a key held past the start of a
            // capture would otherwise be captured by its own repeats.
            if (!e.key.repeat) keys.insert(e.key.key);
            const int a = inputmap::actionForKey(e.key.key, e.key.mod);
            if (e.key.repeat) {
                // Repeats may move the focus; confirming or leaving takes a fresh press (a held
                // Return must not answer the next box too).
                if (a == int(Action::confirm) || a == int(Action::back) || a == int(Action::start)) break;
            }
            fire(a);
            break;
        }
        case SDL_EVENT_MOUSE_MOTION:
            // Touches also arrive as synthetic mouse events. Skipping them avoids counting a
            // finger twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // already counted as a finger
            pointerAt(e.motion.x, e.motion.y);
            pointerMoved = true;
            usingPointer = true;
            break;
        case SDL_EVENT_MOUSE_BUTTON_DOWN:
        case SDL_EVENT_MOUSE_BUTTON_UP:
            // Only the left button drives the pointer; other buttons are ignored entirely.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            pointerAt(e.button.x, e.button.y);
            usingPointer = true;
            if (!deviceForced) device = Device::Keyboard;
            if (e.type == SDL_EVENT_MOUSE_BUTTON_DOWN) {
                pointerDown = pointerPressed = true;
            } else {
                pointerDown = false;
                pointerReleased = true;
            }
            break;
        case SDL_EVENT_MOUSE_WHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            wheel += e.wheel.y;
            usingPointer = true;
            break;
        case SDL_EVENT_FINGER_DOWN:
        case SDL_EVENT_FINGER_UP:
        case SDL_EVENT_FINGER_MOTION: {
            if (e.tfinger.touchID == SDL_MOUSE_TOUCHID) break;  // the mouse, already counted
            int w = 0, h = 0;
            // Finger positions are normalised to 0..1, so they are scaled by the window size in
            // window units. When there is no window, the drawing size is used instead.
            if (gfx().window) SDL_GetWindowSize(gfx().window, &w, &h);
            else { w = gfx().pixelW; h = gfx().pixelH; }
            pointerAt(e.tfinger.x * w, e.tfinger.y * h);
            pointerMoved = true;
            usingPointer = true;
            if (e.type == SDL_EVENT_FINGER_DOWN) pointerDown = pointerPressed = true;
            if (e.type == SDL_EVENT_FINGER_UP) {
                pointerDown = false;
                pointerReleased = true;
            }
            break;
        }
        case SDL_EVENT_GAMEPAD_AXIS_MOTION: {
            // Divides by 32767, so the minimum -32768 lands just below -1; the clamp brings it
            // back.
            const float v = e.gaxis.value / 32767.0f;
            if (e.gaxis.axis == SDL_GAMEPAD_AXIS_LEFTX) stickX = std::clamp(v, -1.0f, 1.0f);
            if (e.gaxis.axis == SDL_GAMEPAD_AXIS_LEFTY) stickY = std::clamp(v, -1.0f, 1.0f);
            // Only a deflection past half makes the pad active, so small stick drift does not take
            // over from keyboard or mouse.
            if (std::fabs(v) > 0.5f) activate(findPad(gamepads, e.gaxis.which));
            break;
        }
        case SDL_EVENT_GAMEPAD_BUTTON_DOWN: {
            activate(findPad(gamepads, e.gbutton.which));
            padButtons.push_back(e.gbutton.button);
            const int a = inputmap::actionForButton(e.gbutton.button);
            fire(a);
            // Actions 0..3 are the four directions. nextRepeat 0 tells endFrame to schedule the
            // first repeat; the press itself has already fired.
            if (a >= int(Action::up) && a <= int(Action::right)) dpad[a] = {true, 0};
            break;
        }
        case SDL_EVENT_GAMEPAD_BUTTON_UP: {
            const int a = inputmap::actionForButton(e.gbutton.button);
            const bool isDpad = e.gbutton.button >= SDL_GAMEPAD_BUTTON_DPAD_UP &&
                                e.gbutton.button <= SDL_GAMEPAD_BUTTON_DPAD_RIGHT;
            // Release only stops the d-pad's repeat; other buttons keep no held state.
            if (isDpad && a >= 0 && a < 4) dpad[a].held = false;
            break;
        }
        case SDL_EVENT_GAMEPAD_ADDED:
            // One attach may announce the same pad twice: open it once.
            if (!findPad(gamepads, e.gdevice.which))
                if (SDL_Gamepad* p = SDL_OpenGamepad(e.gdevice.which)) gamepads.push_back(p);
            break;
        case SDL_EVENT_GAMEPAD_REMOVED:
            if (SDL_Gamepad* p = findPad(gamepads, e.gdevice.which)) {
                // The active pad pointer is cleared before the handle is closed, so it never
                // refers to a closed pad.
                if (p == activePad) activePad = nullptr;
                gamepads.erase(std::find(gamepads.begin(), gamepads.end(), p));
                SDL_CloseGamepad(p);
            }
            break;
        case SDL_EVENT_DROP_FILE:
            // Only the last dropped file of a frame is kept.
            if (e.drop.data) drop = e.drop.data;
            break;
        default: break;
    }
}

void Input::endFrame(double now) {
    // The index order here is up, down, left, right, matching actions 0..3, so fire(d) triggers
    // the matching direction.
    const bool past[4] = {stickY < -0.5f, stickY > 0.5f, stickX < -0.5f, stickX > 0.5f};
    for (int d = 0; d < 4; ++d) {
        // The stick crossing half-way fires at once. Holding it then repeats after 0.35 s and
        // every 0.09 s after that. Example: a push at 1.0 fires again on the first frame at or
        // after 1.35, then at or after 1.44.
        if (past[d] && !stickWas_[d]) {
            fire(d);
            stickNext_[d] = now + 0.35;
        } else if (past[d] && now >= stickNext_[d]) {
            fire(d);
            stickNext_[d] = now + 0.09;
        }
        stickWas_[d] = past[d];
        Repeat& r = dpad[d];
        if (!r.held) continue;
        // The first frame after a d-pad press only schedules; the first repeat comes 0.35 s later,
        // then every 0.09 s.
        if (r.nextRepeat == 0) {
            r.nextRepeat = now + 0.35;
        } else if (now >= r.nextRepeat) {
            fire(d);
            r.nextRepeat = now + 0.09;
        }
    }
}

void Input::rumble(float strength, int ms) {
    // Uses the last active pad, falling back to the first connected one. With no pads this does
    // nothing.
    SDL_Gamepad* p = activePad ? activePad : (gamepads.empty() ? nullptr : gamepads.front());
    if (!p) return;
    // Strength in [0, 1] maps to 0..65535 for both motors: 0.5 gives 32767.
    const auto v = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
    SDL_RumbleGamepad(p, v, v, Uint32(std::max(ms, 0)));
}

std::string Input::gamepadName() const {
    SDL_Gamepad* p = activePad ? activePad : (gamepads.empty() ? nullptr : gamepads.front());
    // Returns an empty string when no pad is connected, and "gamepad" when SDL gives no name.
    if (!p) return "";
    const char* n = SDL_GetGamepadName(p);
    return n ? n : "gamepad";
}

void Input::shutdown() {
    // Closes every opened pad and forgets them all, including the active one.
    for (SDL_Gamepad* p : gamepads) SDL_CloseGamepad(p);
    gamepads.clear();
    activePad = nullptr;
}

}  // namespace oui
