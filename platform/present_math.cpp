/*
 * Geometry for placing the portrait picture on the window: the centred content rectangle,
 * conversion of points between the turned screen frame and device points, and the window-to-device
 * mapping used for input along with its inverse used for overlays. screenToDevicePoint and
 * deviceToScreenPoint undo each other for every orientation.
 */
#include "platform/present_math.h"

#include <algorithm>
#include <cmath>

namespace plat {

Viewrect computeContentRect(int pw, int ph, Orient o, bool integerScaling) {
    const FrameSize f = frameSize(o);
    if (pw <= 0 || ph <= 0) return Viewrect{};
    // This is the largest uniform scale that fits both sides, and integer scaling floors it only
    // when it is at least 1. For a 480 x 320 frame in a 1000 x 800 window, s = min(2.083, 2.5) =
    // 2.083, floored to 2, which gives 960 x 640 at (20, 80).
    double s = std::min(static_cast<double>(pw) / f.w, static_cast<double>(ph) / f.h);
    if (integerScaling && s >= 1.0) s = std::floor(s);
    Viewrect r;
    r.w = static_cast<float>(f.w * s);
    r.h = static_cast<float>(f.h * s);
    r.x = (static_cast<float>(pw) - r.w) * 0.5f;
    r.y = (static_cast<float>(ph) - r.h) * 0.5f;
    return r;
}

void screenToDevicePoint(Orient o, float X, float Y, float& dx, float& dy) {
    switch (o) {
        case Orient::Portrait: dx = X; dy = Y; break;
        // In landscape, screen x runs down the device, and screen y runs leftwards from the
        // device's right edge.
        case Orient::Landscape: dx = kDeviceW - Y; dy = X; break;
        case Orient::Flipped: dx = Y; dy = kDeviceH - X; break;
    }
}

void deviceToScreenPoint(Orient o, float dx, float dy, float& X, float& Y) {
    switch (o) {
        case Orient::Portrait: X = dx; Y = dy; break;
        case Orient::Landscape: X = dy; Y = kDeviceW - dx; break;
        case Orient::Flipped: X = kDeviceH - dy; Y = dx; break;
    }
}

bool windowToDeviceIn(const Viewrect& rect, float density, Orient o, float wx, float wy,
                      float& dx, float& dy) {
    // A minimised window reports a 0 x 0 size: dividing by its rectangle would
    // turn every event into NaN touches.
    if (!(rect.w > 0.0f) || !(rect.h > 0.0f) || !std::isfinite(rect.w) ||
        !std::isfinite(rect.h) || !std::isfinite(density) || !std::isfinite(wx) ||
        !std::isfinite(wy))
        return false;
    const FrameSize f = frameSize(o);
    // u and v are fractions across the picture, and density turns window coordinates into pixels
    // to match rect. Points outside the picture are clamped to the edge device pixel rather than
    // rejected.
    const float u = (wx * density - rect.x) / rect.w;
    const float v = (wy * density - rect.y) / rect.h;
    float x = 0, y = 0;
    screenToDevicePoint(o, u * static_cast<float>(f.w), v * static_cast<float>(f.h), x, y);
    dx = std::clamp(x, 0.0f, static_cast<float>(kDeviceW - 1));
    dy = std::clamp(y, 0.0f, static_cast<float>(kDeviceH - 1));
    return true;
}

void deviceToWindowIn(const Viewrect& rect, Orient o, float dx, float dy, float& wx, float& wy) {
    const FrameSize f = frameSize(o);
    float X = 0, Y = 0;
    deviceToScreenPoint(o, dx, dy, X, Y);
    wx = rect.x + X / static_cast<float>(f.w) * rect.w;
    wy = rect.y + Y / static_cast<float>(f.h) * rect.h;
}

}  // namespace plat
