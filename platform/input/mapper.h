#pragma once
// The input mapper: turns a game controller and bound keys into the gestures
// the game understands. Finger 0 is a virtual pointer moved by the left stick
// and pressed by the "touch" action; finger 7 spins the core from the right
// stick or from key swipes; zoom, tilt and pause come out as requests.
//
// A pure state machine: the event pump feeds it key presses as they arrive and
// one update() per pass with a controller snapshot and the elapsed time, so
// tests drive it without a window or a controller. Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/input/bindings.h"
#include "platform/touch_event.h"
#include "support/config.h"

namespace plat::input {

// One controller snapshot. Axes in SDL's order (left x, left y, right x,
// right y, left trigger, right trigger), each raw value / 32767; buttons by
// SDL's gamepad button number.
struct PadState {
    bool connected = false;
    float axes[6] = {0, 0, 0, 0, 0, 0};
    bool buttons[32] = {};
};

// What one call produced.
struct Output {
    std::vector<TouchEvent> touches;
    int32_t tilt = 0;    // -1 or +1: turn the emulated phone one step
    float pinch = 0;     // device points to pinch by (positive: fingers apart)
    bool pause = false;
};

class InputMapper {
public:
    // Takes the input settings and parses the bindings and keys. May be called
    // again at any time: the runtime state (pointer, spin, held buttons) stays.
    void configure(const ov::InputCfg& cfg);

    // One pass: controller actions, pointer movement and the 60 Hz spin ticks.
    void update(const PadState& pad, Orient o, double dt, Output& out);

    // A key went down (auto-repeats already filtered). True when the key is
    // bound to any keyboard action.
    bool keyDown(int key, Orient o, Output& out);
    // A key went up. True when it is the touch key.
    bool keyUp(int key, Orient o, Output& out);

    void pointerPress(bool down, Output& out);
    // One 60 Hz step of the stick spin with the right stick (x, y).
    void spinTick(float x, float y, Orient o, Output& out);
    // One 60 Hz step of the running key swipe.
    void keySwipeTick(Orient o, Output& out);

    // Set by the event pump while the mouse or a synthetic pinch holds finger 0.
    void setFinger0Taken(bool taken) { finger0Taken_ = taken; }

    // Read by presentation (pointer ring) and by the event pump.
    float pointerX() const { return ptrX_; }
    float pointerY() const { return ptrY_; }
    bool pointerPressed() const { return pressed_; }
    double pointerIdle() const { return idle_; }
    // Finger 7 is down, for a stick spin or a key swipe.
    bool spinActive() const { return spinActive_; }
    bool swipeActive() const { return swipeActive_; }
    size_t queuedSwipes() const { return swipeQueue_.size(); }
    const ov::InputCfg& settings() const { return cfg_; }
    Binding binding(int action) const { return bindings_[action]; }
    int key(int action) const { return keys_[action]; }

private:
    struct Dir {
        float x, y;
    };

    float spinSensitivity() const;
    void shape(float x, float y, float& ox, float& oy) const;
    void releaseController(Output& out);
    void padAction(int action, bool down, Output& out);

    ov::InputCfg cfg_;
    Binding bindings_[kPadActionCount];
    int keys_[kKeyActionCount] = {};

    bool finger0Taken_ = false;
    bool held_[kPadActionCount] = {};
    bool keyTouchHeld_ = false;
    bool padTouchHeld_ = false;

    float ptrX_ = 160, ptrY_ = 240;
    bool pressed_ = false;
    double idle_ = 1e9;  // no pointer ring until the pointer is first used

    bool spinActive_ = false;
    bool swipeActive_ = false;
    float spinX_ = 160, spinY_ = 240;
    float peak_ = 0;
    int32_t ticksSinceStart_ = 0;
    int32_t ticksSinceEnd_ = 1000;
    Dir lastDir_ = {0, 0};

    double acc_ = 0;
    std::deque<Dir> swipeQueue_;  // at most two pending screen directions
    int32_t swipeCount_ = 0;
    Dir swipeDir_ = {0, 0};
};

}  // namespace plat::input
