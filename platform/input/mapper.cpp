/*
 * Turns controller state and bound keys into phone touches, pinch steps, tilt and pause requests
 * written into an Output. configure must run first, to parse the configured texts into per-slot
 * bindings and keys. update runs once per pump: it applies buttons and triggers, moves the pointer
 * finger with the left stick, then advances a fixed 60 Hz clock that drives either a right-stick
 * spin or a queued key swipe on the spin finger. keyDown and keyUp feed the same pointer press and
 * swipe queue, and a press held by both key and controller ends only when both let go.
 */
#include "platform/input/mapper.h"

#include <algorithm>
#include <cmath>

#include "platform/input/shaping.h"

namespace plat::input {

namespace {

constexpr double kTick = 1.0 / 60.0;
constexpr double kMaxBacklog = 0.05;  // at most three ticks per pass after a stall
// Spins and key swipes begin at this point.
constexpr float kCentreX = 160, kCentreY = 240;
constexpr float kMaxSpinSensitivity = 100.0f;

void emit(Output& out, int32_t phase, int32_t id, float x, float y) {
    out.touches.push_back(TouchEvent{phase, id, x, y});
}

// The pointer and key swipes stay inside the device screen.
float clampX(float x) { return std::clamp(x, 0.0f, float(kDeviceW - 1)); }
float clampY(float y) { return std::clamp(y, 0.0f, float(kDeviceH - 1)); }

}  // namespace

void InputMapper::configure(const ov::InputCfg& cfg) {
    cfg_ = cfg;
    for (int i = 0; i < kPadActionCount; ++i) {
        auto it = cfg_.gamepad.bindings.find(kActionNames[i]);
        // An action missing from the map gets a None binding. A missing key gets 0, which keyDown
        // and keyUp always reject.
        bindings_[i] = it == cfg_.gamepad.bindings.end() ? Binding{} : parseBinding(it->second);
    }
    for (int i = 0; i < kKeyActionCount; ++i) {
        auto it = cfg_.keyboard.keys.find(kKeyNames[i]);
        keys_[i] = it == cfg_.keyboard.keys.end() ? 0 : parseKey(it->second);
    }
}

float InputMapper::spinSensitivity() const {
    // The top only stops a hand-edited setting from overflowing the spin
    // finger's steps into infinite or NaN touches: at 100 one tick already
    // crosses the screen many times over.
    return std::clamp(cfg_.gamepad.spin_sensitivity, 0.05f, kMaxSpinSensitivity);
}

void InputMapper::shape(float x, float y, float& ox, float& oy) const {
    const ov::GamepadCfg& g = cfg_.gamepad;
    // The curve is treated as quadratic only for the exact text "quadratic".
    shapeStick(x, y, g.deadzone_inner, g.deadzone_outer, g.curve == "quadratic", ox, oy);
}

void InputMapper::pointerPress(bool down, Output& out) {
    if (down) {
        // A press is ignored while already pressed, while finger0Taken_ is set or while a spin
        // runs, so no second Began is ever emitted.
        if (pressed_ || finger0Taken_ || spinActive_) return;
        pressed_ = true;
        emit(out, kTouchBegan, kFingerPointer, ptrX_, ptrY_);
        idle_ = 0;
    } else {
        if (!pressed_) return;
        pressed_ = false;
        emit(out, kTouchEnded, kFingerPointer, ptrX_, ptrY_);
    }
}

void InputMapper::padAction(int action, bool down, Output& out) {
    // held_ records the current level, so the actions other than touch fire only on the press
    // edge.
    bool was = held_[action];
    held_[action] = down;
    if (action == kPadTouch) {
        if (down != padTouchHeld_) {
            padTouchHeld_ = down;
            // The pointer is released only when the keyboard's touch is not also holding it.
            if (!keyTouchHeld_) pointerPress(down, out);
        }
        return;
    }
    if (!down || was) return;
    switch (action) {
        case kPadZoomIn: out.pinch += cfg_.wheel_pinch_step; break;
        case kPadZoomOut: out.pinch -= cfg_.wheel_pinch_step; break;
        case kPadTiltLeft: out.tilt = -1; break;
        case kPadTiltRight: out.tilt = +1; break;
        case kPadPause: out.pause = true; break;
        default: break;
    }
}

// A controller that goes away (unplugged or switched off in the settings) can
// no longer release what it holds: let go of its touch here, or finger 0 would
// stay down and refuse every later press.
void InputMapper::releaseController(Output& out) {
    for (bool& h : held_) h = false;
    if (padTouchHeld_) {
        padTouchHeld_ = false;
        if (!keyTouchHeld_) pointerPress(false, out);
    }
}

void InputMapper::update(const PadState& pad, Orient o, double dt, Output& out) {
    // A negative or NaN dt becomes 0, because !(NaN > 0) is true.
    if (!(dt > 0)) dt = 0;
    idle_ += dt;
    const ov::GamepadCfg& g = cfg_.gamepad;
    const bool live = pad.connected && g.enabled;

    if (live) {
        for (int a = 0; a < kPadActionCount; ++a) {
            const Binding& b = bindings_[a];
            bool down = false;
            if (b.kind == BindKind::Button) {
                // Button indices outside 0..31 never read as pressed.
                down = b.index >= 0 && b.index < 32 && pad.buttons[b.index];
            } else if (b.kind == BindKind::Trigger) {
                // parseBinding yields only the trigger axes 4 and 5, so any index other than 4
                // reads the right trigger.
                float v = b.index == 4 ? pad.axes[4] : pad.axes[5];
                // Press above half travel, release below 0.35: a trigger resting
                // near the threshold does not chatter.
                down = held_[a] ? v > 0.35f : v > 0.5f;
            }
            padAction(a, down, out);
        }

        float sx, sy;
        shape(pad.axes[0], pad.axes[1], sx, sy);
        if (g.invert_x) sx = -sx;
        if (g.invert_y) sy = -sy;
        if (sx != 0 || sy != 0) {
            // In double: a huge pointer_speed must push the pointer to the edge,
            // not make an infinite step whose zero axis turns into NaN.
            const double w = std::max(g.pointer_speed, 0.05f) * 270.0 * dt;
            float dx, dy;
            screenToDevice(o, float(std::clamp(sx * w, -1e6, 1e6)), float(std::clamp(sy * w, -1e6, 1e6)),
                           dx, dy);
            ptrX_ = clampX(ptrX_ + dx);
            ptrY_ = clampY(ptrY_ + dy);
            if (pressed_) emit(out, kTouchMoved, kFingerPointer, ptrX_, ptrY_);
            idle_ = 0;
        }
        // idle_ stays 0 for as long as the pointer is held.
        if (pressed_) idle_ = 0;
    } else {
        releaseController(out);
    }

    float rx = 0, ry = 0;
    // When spin is not "right_stick", rx and ry stay 0, so spinTick can only end a spin or count
    // ticks.
    if (live && g.spin == "right_stick") {
        rx = g.invert_x ? -pad.axes[2] : pad.axes[2];
        ry = g.invert_y ? -pad.axes[3] : pad.axes[3];
    }

    // For example, dt 0.03 gives one tick and leaves 0.0133 for the next pump.
    acc_ = std::min(acc_ + dt, kMaxBacklog);
    while (acc_ >= kTick) {
        acc_ -= kTick;
        if (swipeActive_) {
            keySwipeTick(o, out);
        } else if (spinActive_ || swipeQueue_.empty() || rx * rx + ry * ry >= 0.04f) {
            spinTick(rx, ry, o, out);
        } else if (!finger0Taken_ && !pressed_) {
            swipeDir_ = swipeQueue_.front();
            swipeQueue_.pop_front();
            swipeCount_ = 0;
            spinActive_ = swipeActive_ = true;
            spinX_ = kCentreX;
            spinY_ = kCentreY;
            emit(out, kTouchBegan, kFingerSpin, spinX_, spinY_);
        }
    }
}

void InputMapper::keySwipeTick(Orient o, Output& out) {
    if (!swipeActive_) return;
    // At sensitivity 1 each tick moves the finger 10 units.
    float step = spinSensitivity() * 10;
    float dx, dy;
    screenToDevice(o, swipeDir_.x * step, swipeDir_.y * step, dx, dy);
    spinX_ = clampX(spinX_ + dx);
    spinY_ = clampY(spinY_ + dy);
    ++swipeCount_;
    // A swipe is a Began on its start tick, Moved on the next five ticks and Ended on the sixth.
    // At sensitivity 1 it covers 60 units unless clamped.
    if (swipeCount_ > 5) {
        emit(out, kTouchEnded, kFingerSpin, spinX_, spinY_);
        swipeActive_ = spinActive_ = false;
    } else {
        emit(out, kTouchMoved, kFingerSpin, spinX_, spinY_);
    }
}

void InputMapper::spinTick(float x, float y, Orient o, Output& out) {
    const float s = spinSensitivity();
    float vx, vy;
    shape(x, y, vx, vy);
    // A length of zero means the shaped stick is at rest.
    float len = std::sqrt(vx * vx + vy * vy);

    if (len > 0) {
        if (!spinActive_) {
            // The counter stops at 1000, so it cannot overflow while the stick idles.
            if (ticksSinceEnd_ <= 999) ++ticksSinceEnd_;
            if (finger0Taken_ || pressed_) return;
            // Right after a spin ends the stick springs back through the centre
            // and past it: do not read that rebound as a new spin the other way.
            if (ticksSinceEnd_ <= 6 && (vx * lastDir_.x + vy * lastDir_.y) / len < 0.3f) return;
            spinActive_ = true;
            spinX_ = kCentreX;
            spinY_ = kCentreY;
            peak_ = 0;
            ticksSinceStart_ = 0;
            emit(out, kTouchBegan, kFingerSpin, spinX_, spinY_);
        }
        ++ticksSinceStart_;
        peak_ = std::max(peak_, len);
        lastDir_ = {vx / len, vy / len};
        float dx, dy;
        // Each tick moves the finger 20 × len × sensitivity along the stick's direction.
        screenToDevice(o, lastDir_.x * len * 20 * s, lastDir_.y * len * 20 * s, dx, dy);
        spinX_ += dx;
        spinY_ += dy;
        emit(out, kTouchMoved, kFingerSpin, spinX_, spinY_);
        return;
    }

    if (spinActive_) {
        ++ticksSinceStart_;
        float ex = spinX_, ey = spinY_;
        // A short flick ends with a fling so the game sees a fast swipe.
        if (ticksSinceStart_ <= 16 && peak_ > 0) {
            float dx, dy;
            screenToDevice(o, lastDir_.x * peak_ * 8 * s, lastDir_.y * peak_ * 8 * s, dx, dy);
            ex += dx;
            ey += dy;
        }
        emit(out, kTouchEnded, kFingerSpin, ex, ey);
        spinActive_ = false;
        // Setting this to 0 opens the rebound window checked above.
        ticksSinceEnd_ = 0;
    } else if (ticksSinceEnd_ <= 999) {
        ++ticksSinceEnd_;
    }
}

bool InputMapper::keyDown(int key, Orient o, Output& out) {
    if (key == 0) return false;
    // The entries follow the order up, down, left, right, matching kKeySpinUp onward; negative y
    // is up.
    static constexpr Dir kSpinDirs[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    bool bound = false;
    for (int i = 0; i < kKeyActionCount; ++i) {
        // A key bound to several actions runs them all, except that pause returns at once.
        if (keys_[i] != key) continue;
        bound = true;
        switch (i) {
            case kKeyTouch:
                keyTouchHeld_ = true;
                if (!padTouchHeld_) pointerPress(true, out);
                break;
            case kKeyTiltLeft: out.tilt = -1; break;
            case kKeyTiltRight: out.tilt = +1; break;
            case kKeyZoomIn: out.pinch += cfg_.wheel_pinch_step; break;
            case kKeyZoomOut: out.pinch -= cfg_.wheel_pinch_step; break;
            case kKeySpinUp:
            case kKeySpinDown:
            case kKeySpinLeft:
            case kKeySpinRight:
                // The queue holds at most two swipes; further presses are dropped.
                if (swipeQueue_.size() <= 1) swipeQueue_.push_back(kSpinDirs[i - kKeySpinUp]);
                break;
            case kKeyPause: out.pause = true; return true;
            default: break;
        }
    }
    return bound;
}

bool InputMapper::keyUp(int key, Orient o, Output& out) {
    // Only the touch key acts on release; every other key returns false here, even when bound.
    if (key == 0 || key != keys_[kKeyTouch]) return false;
    keyTouchHeld_ = false;
    if (!padTouchHeld_ && pressed_) {
        pressed_ = false;
        emit(out, kTouchEnded, kFingerPointer, ptrX_, ptrY_);
    }
    return true;
}

}  // namespace plat::input
