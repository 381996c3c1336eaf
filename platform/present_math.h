#pragma once
// Pure geometry of the presented picture: where the phone's picture lies in the
// window (the content rectangle) and how window positions map back to device
// points. No SDL, no GL: the event pump and the tests call these directly.
#include "platform/orient.h"

namespace plat {

// A rectangle in window pixels.
struct Viewrect {
    float x = 0, y = 0, w = 0, h = 0;
};

// The screen frame: how the picture is shown, 320 x 480 in portrait and
// 480 x 320 in both landscape orientations.
struct FrameSize {
    int w, h;
};
constexpr FrameSize frameSize(Orient o) {
    return isPortrait(o) ? FrameSize{kDeviceW, kDeviceH} : FrameSize{kDeviceH, kDeviceW};
}

// Largest picture of the frame's shape centred in a pw x ph pixel window.
// integerScaling rounds the scale down to a whole number when it is at least 1
// (the caller passes it only for the "original" render). A window with no area
// (minimised, 0 x 0) gives an empty rectangle.
Viewrect computeContentRect(int pw, int ph, Orient o, bool integerScaling);

// Orientation mapping between a screen-frame point (X, Y) and a device point.
void screenToDevicePoint(Orient o, float X, float Y, float& dx, float& dy);
void deviceToScreenPoint(Orient o, float dx, float dy, float& X, float& Y);

// Window position (window coordinates as SDL reports them; `density` is the
// window's pixel density) to a device point, clamped to 0..319 and 0..479.
// Returns false and leaves dx, dy untouched when the rectangle is empty or not
// finite (a minimised window): the caller drops the event.
bool windowToDeviceIn(const Viewrect& rect, float density, Orient o, float wx, float wy,
                      float& dx, float& dy);

// Where a device point appears in the window (the inverse without clamping).
void deviceToWindowIn(const Viewrect& rect, Orient o, float dx, float dy, float& wx, float& wy);

}  // namespace plat
