#pragma once
// One synthetic phone touch, as the event pump hands them to the game host.
// Positions are device points: the portrait phone screen of 320 x 480 points,
// x to the right and y downwards, whatever the display orientation.
#include <cstdint>

#include "platform/orient.h"

namespace plat {

// The phone's touch phases. 2 (stationary) exists on the phone but nothing here
// produces it.
inline constexpr int32_t kTouchBegan = 0;
inline constexpr int32_t kTouchMoved = 1;
inline constexpr int32_t kTouchEnded = 3;
inline constexpr int32_t kTouchCancelled = 4;

// Finger ids with a fixed owner. Touch-screen fingers get other ids (see
// input/finger_ids.h), so two sources never share a finger.
inline constexpr int32_t kFingerPointer = 0;   // mouse, controller pointer, pinch finger one
inline constexpr int32_t kFingerPinch2 = 1;    // a synthetic pinch's second finger
inline constexpr int32_t kFingerSpin = 7;      // stick spin and key swipes
inline constexpr int32_t kFingerScripted = 9;  // the host's scripted tap in preview runs

struct TouchEvent {
    int32_t phase = kTouchBegan;
    int32_t id = 0;
    float x = 0;
    float y = 0;
};

}  // namespace plat
