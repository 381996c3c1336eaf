// The app delegate's touches, gestures and tilt: one finger spins the core,
// two pinch the zoom, taps press the text buttons and the chick, and the
// phone's tilt picks the screen rotation.
#include <cmath>

#include "game/app/orvanta.h"
#include "game/app/ui_touch.h"
#include "game/button.h"
#include "game/core.h"
#include "game/game_globals.h"
#include "game/gameover.h"
#include "game/hiyoko.h"
#include "game/sound_tables.h"
#include "game/title.h"
#include "ios/foundation.h"
#include "ios/sound_engine.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Returns null when the object is not an NSSet, and callers then skip the set.
const NSSet* asSet(NSObject* touches) { return dynamic_cast<const NSSet*>(touches); }

void play(int n) {
    if (sfx) sfx->play(n);
}

}  // namespace



void orvanta::pointOfFinger0(float& x, float& y) const {
    // Centres finger 0: the y stored in finger is already flipped to point up, so the device point
    // (160, 240) becomes (0, 0).
    x = finger[0].x - 160.0f;
    y = finger[0].y - 240.0f;
}

void orvanta::updateFingers(NSObject* touches) {
    const NSSet* set = asSet(touches);
    if (!set) return;
    // With one finger counted, only slot 0 is refreshed; otherwise both slots are. A slot matches
    // a touch by pointer, so a finger missing from the set keeps its last position.
    const int followed = touchCount == 1 ? 1 : 2;
    for (int f = 0; f < followed; ++f) {
        for (const UITouch* t : set->objects) {
            if (static_cast<const NSObject*>(t) != finger[f].touch) continue;
            finger[f].x = t->location.x;
            // Both the current and the previous y are flipped so up is positive, which keeps the
            // drag deltas below in the same axes.
            finger[f].y = 480.0f - t->location.y;
            finger[f].prevX = t->previousLocation.x;
            finger[f].prevY = 480.0f - t->previousLocation.y;
        }
    }
}

void orvanta::touchesBegan_withEvent(NSObject* touches, NSObject*) {
    const NSSet* set = asSet(touches);
    // Counting continues from the current touchCount. Only the first two fingers take a slot;
    // later fingers only raise the count.
    int32_t n = touchCount;
    if (set) {
        for (UITouch* t : set->objects) {
            if (n < 2) {
                finger[n].touch = t;
                finger[n].x = t->location.x;
                finger[n].y = 480.0f - t->location.y;
            }
            ++n;
        }
    }
    // A negative pauseCount means the game is waiting for a touch to leave pause. The touch hides
    // the pause button, restores the master volume, plays the confirm sound and does nothing else.
    if (pauseCount < 0) {
        buttons[kPaused]->deactivate(true);
        SoundEngine_SetMasterVolume(1.0f);
        play(sound::kKettei);
        pauseCount = 0;
        return;
    }
    // While pauseCount is positive, touches are ignored entirely.
    if (pauseCount > 0) return;

    float px, py;
    pointOfFinger0(px, py);
    // The chick is tested on every touch outside pause, before the title or game-over state is
    // looked at.
    hiyoko->check(px, py);
    touchCount = n;

    if (title->isActive()) {
        for (int i : {kStart, kContinue, kWeb})
            if (buttons[i]->active()) buttons[i]->check(px, py);
        return;
    }
    // Step 0 of the game-over sequence is normal play. One finger presses the core and plays the
    // touch sound. Two fingers start a pinch: the deltas are zeroed and the starting distance is
    // recorded.
    if (gameover->step() == 0) {
        if (touchCount < 2) {
            core->setTouch(4);
            play(sound::kTouch);
        } else {
            pinchDelta = prevPinchDelta = 0;
            pinchState = 1;
            pinchDist = std::hypot(finger[0].x - finger[1].x, finger[0].y - finger[1].y);
            core->setTouch(0);
        }
        core->setRot(0, -1, 0.5f);
    } else {
        for (int i : {kQuit, kRestart})
            if (buttons[i]->active()) buttons[i]->check(px, py);
    }
}

void orvanta::touchesMoved_withEvent(NSObject* touches, NSObject*) {
    // Moves are ignored during any pause or when no finger is counted.
    if (pauseCount != 0 || touchCount == 0) return;
    updateFingers(touches);
    float px, py;
    pointOfFinger0(px, py);
    if (title->isActive()) {
        for (int i : {kStart, kContinue, kWeb})
            if (buttons[i]->active()) buttons[i]->check(px, py);
        return;
    }
    if (gameover->step() == 0) {
        if (touchCount < 2) {
            // The vector is perpendicular to the drag, so the spin axis is at a right angle to the
            // finger's motion. A drag of 10 to the right gives (0, 10, 0); rotMtx then turns it
            // into the screen's orientation.
            Vec3 v{finger[0].prevY - finger[0].y, finger[0].x - finger[0].prevX, 0};
            const float len = VECMag(v.data());
            if (len > 0) {
                // While the finger drags, the spin speed is half the drag length per move.
                const float speed = 0.5f * len;
                core->setRot(0, speed, 0);
                core->setRot(1, speed, 0);
                Vec3 axis{};
                MTXMultVec(rotMtx, v.data(), axis.data());
                core->setAxis(axis);
            }
        } else {
            const float d = std::hypot(finger[0].x - finger[1].x, finger[0].y - finger[1].y);
            // The pinch change is positive as the fingers close and negative as they spread.
            // Changes under 2 points count as 0: going from 100 to 97 gives 3, but 100 to 99 gives
            // 0.
            pinchDelta = pinchDist - d;
            pinchDist = d;
            if (std::fabs(pinchDelta) < 2) pinchDelta = 0;
        }
    } else {
        for (int i : {kQuit, kRestart})
            if (buttons[i]->active()) buttons[i]->check(px, py);
    }
}

void orvanta::touchesEnded_withEvent(NSObject* touches, NSObject*) {
    const NSSet* set = asSet(touches);
    // An end is ignored during a pause, with no finger counted, or with an empty set.
    if (pauseCount != 0 || touchCount == 0 || !set || set->objects.empty()) return;
    updateFingers(touches);
    // The count drops by the number of fingers lifted and is clamped at 0. Everything below runs
    // only when the last finger leaves.
    touchCount -= static_cast<int32_t>(set->objects.size());
    if (touchCount < 0) touchCount = 0;
    if (touchCount > 0) return;
    core->setTouch(-4);

    float px, py;
    pointOfFinger0(px, py);
    if (title->isActive()) {
        for (int i : {kStart, kContinue, kWeb})
            if (buttons[i]->active()) buttons[i]->check(px, py);
        // START and CONTINUE both close the title with a fade, and CONTINUE also puts back the
        // saved run. WEB only hides the buttons and dims the title.
        if (buttons[kStart]->isTouched()) {
            title->deactivate(false);
            for (int i : {kStart, kContinue, kWeb}) buttons[i]->deactivate(true);
            play(sound::kStart);
        } else if (buttons[kContinue]->isTouched()) {
            title->deactivate(false);
            for (int i : {kStart, kContinue, kWeb}) buttons[i]->deactivate(true);
            restoreSaveInfo();
            play(sound::kKettei);
        } else if (buttons[kWeb]->isTouched()) {
            for (int i : {kStart, kContinue, kWeb}) buttons[i]->deactivate(true);
            title->setIntensity(0.3f, 0.0f, 0.05f);
            play(sound::kKettei);
        }
    }
    if (!title->isDone()) return;

    const uint32_t step = gameover->step();
    if (step == 0) {
        // Lifting the fingers after a pinch only ends the pinch, with no spin.
        if (pinchState != 0) {
            pinchState = 0;
            return;
        }
        Vec3 v{finger[0].prevY - finger[0].y, finger[0].x - finger[0].prevX, 0};
        const float len = VECMag(v.data());
        if (len > 0) {
            // The release spins at the full drag length with 0.99, against half the length while
            // dragging.
            core->setRot(0, len, 0.99f);
            core->setRot(1, len, 0.99f);
            Vec3 axis{};
            MTXMultVec(rotMtx, v.data(), axis.data());
            core->setAxis(axis);
            // a lies in 0..2π, and its quarter picks one of four spin sounds. Example: axis (1, 1)
            // gives atan2 = π/4 and a = 5π/4, which selects kSpinSE.
            const float a = std::atan2(axis.x, axis.y) + kPi;
            if (a < kPi / 2)
                play(sound::kSpinNW);
            else if (a < kPi)
                play(sound::kSpinNE);
            else if (a < 3 * kPi / 2)
                play(sound::kSpinSE);
            else if (a < 2 * kPi)
                play(sound::kSpinSW);
        }
    } else if (step == 4) {
        for (int i : {kQuit, kRestart})
            if (buttons[i]->active()) buttons[i]->check(px, py);
        if (buttons[kQuit]->isTouched()) {
            buttons[kQuit]->deactivate(true);
            buttons[kRestart]->deactivate(true);
            gameover->activate(5);
            play(sound::kQuit);
        } else if (buttons[kRestart]->isTouched()) {
            initAppParam();
            title->deactivate(true);
            for (int i : {kStart, kContinue, kWeb}) buttons[i]->deactivate(true);
            gameover->activate(6);
            play(sound::kStart);
        }
    }
}

void orvanta::touchesCancelled_withEvent(NSObject*, NSObject*) {
    // A cancel drops every finger and any pinch and releases the core press, so the log always
    // prints 0.
    touchCount = 0;
    pinchState = 0;
    core->setTouch(-4);
    NSLog("touch canceled %d", touchCount);
}

void orvanta::setAcceleration(float x, float y, float z) {
    // Tilt readings are ignored during any pause.
    if (pauseCount != 0) return;
    const int32_t next = rotationForTilt(scrnRot, x, y, z);
    if (next != scrnRot) {
        scrnRot = next;
        setScrnRot();
    }
    // startHold makes only the first accepted reading set rotMtx and up. Example: scrnRot 90 gives
    // scrnAngle π/2, so rotMtx becomes a zero rotation about z.
    if (startHold) {
        scrnAngle = static_cast<float>(scrnRot * 3.141592653589793 / 180.0);
        MTXRotRad(rotMtx, 'z', scrnAngle - kPi / 2);
        MTXMultVec(rotMtx, upBase.data(), up.data());
        startHold = false;
    }
}
