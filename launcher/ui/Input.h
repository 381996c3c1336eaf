#pragma once
// The input digest: one frame of SDL events as eleven navigation actions, the pointer in
// canvas units, the wheel, raw keys and pad buttons, drops, focus changes and gamepads.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <SDL3/SDL_events.h>
#include <SDL3/SDL_gamepad.h>

namespace oui {

enum class Action { up = 0, down, left, right, confirm, back, tabPrev, tabNext, start, x, y, count };
constexpr int kActionCount = static_cast<int>(Action::count);

enum class Device { Keyboard = 0, Xbox = 1, PlayStation = 2, Nintendo = 3 };

// The fixed maps from keys and buttons to actions; -1 for none.
namespace inputmap {
int actionForKey(SDL_Keycode key, SDL_Keymod mod);
int actionForButton(int button);
Device deviceForType(SDL_GamepadType type);
}  // namespace inputmap

class Input {
public:
    bool up = false, down = false, left = false, right = false, confirm = false, back = false, tabPrev = false,
         tabNext = false, start = false, x = false, y = false;
    float pointerX = -1, pointerY = -1;
    bool pointerMoved = false;
    bool pointerDown = false;
    bool pointerPressed = false;
    bool pointerReleased = false;
    float wheel = 0;
    std::set<SDL_Keycode> keys;  // pressed this frame, repeats left out
    std::vector<int> padButtons;
    std::string drop;
    Device device = Device::Keyboard;
    bool deviceForced = false;
    bool usingPointer = false;
    bool quitRequested = false;
    bool focusLost = false, focusGained = false;
    struct Repeat {
        bool held = false;
        double nextRepeat = 0;
    };
    std::array<Repeat, 4> dpad{};
    float stickX = 0, stickY = 0;
    std::vector<SDL_Gamepad*> gamepads;
    SDL_Gamepad* activePad = nullptr;

    void beginFrame();
    void handle(const SDL_Event& e);
    void endFrame(double now);
    void rumble(float strength, int ms);
    std::string gamepadName() const;
    void shutdown();

    bool& flag(Action a);
    bool get(Action a) const;

private:
    void fire(int action);
    void activate(SDL_Gamepad* pad);
    void pointerAt(float wx, float wy);
    std::array<bool, 4> stickWas_{};
    std::array<double, 4> stickNext_{};
};

Input& input();

}  // namespace oui
