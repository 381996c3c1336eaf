#pragma once
// The controls tab's test area as rules without drawing: stick shaping with
// the configured dead zones and curve, the inverts and the spin switch (on the
// right stick only), the spin keys, trigger zoom, pointer movement, the touch
// flag, the integration of the globe's angles, and what the area shows.
#include <cstdint>
#include <string>

#include "support/config.h"

namespace ol {

struct TestState {
    float pitch = 0;      // radians, never wrapped
    float yaw = 0;
    float zoom = 1.0f;    // 0.6 .. 1.5
    float pointerX = 0.5f;  // fraction of the area, 0 .. 1
    float pointerY = 0.5f;
    uint64_t lastTicks = 0;  // nanoseconds of the previous test frame, 0 for none
};

struct AreaRect {
    float x = 0, y = 0, w = 0, h = 0;
};

// Everything the area reads in one frame, already taken from the devices.
struct TestInput {
    uint64_t ticksNs = 0;
    bool hasPad = false;
    int axes[6] = {0, 0, 0, 0, 0, 0};  // left x, left y, right x, right y, left trigger, right trigger
    bool padTouchDown = false;          // the pad holds the button bound to "touch"
    bool keySpinRight = false, keySpinLeft = false, keySpinDown = false, keySpinUp = false;
    bool keyTouch = false;
    bool pointerDown = false, usingPointer = false;
    float pointerX = 0, pointerY = 0;  // canvas units
};

// What one frame gives the drawing.
struct TestFrame {
    float dt = 0;                // seconds integrated
    float sx = 0, sy = 0;        // spin, -1 .. 1
    float leftX = 0, leftY = 0;  // shaped left stick
    float lt = 0, rt = 0;        // triggers 0 .. 1
    bool touch = false;          // the pointer ring is filled
    bool showArrow = false;      // the spin arrow is drawn
    std::string status;          // "spin %+.2f %+.2f   pointer %.2f %.2f   zoom %.2f"
};

// One stick axis: raw / 32767, 0 inside the inner dead zone, then rising to
// 1 at the outer one (a span of at least 0.01), keeping the sign.
float shapeTestAxis(int raw, float inner, float outer);

// max(0, raw / 32767).
float testTrigger(int raw);

// dt from the ticks: 1/60 on the first frame, at most 0.1.
float testStep(uint64_t lastTicks, uint64_t nowTicks);

// Advances the state by one frame.
TestFrame stepTestArea(TestState& st, const TestInput& in, const ov::InputCfg& cfg, const AreaRect& area);

// The SDL gamepad button bound to "touch", or -1 when the entry is missing,
// empty, a trigger or a name SDL does not know as a button.
int testTouchButton(const ov::GamepadCfg& pad);

// Scancodes of the five keys the area reads, looked up through the current
// layout (0 for a missing or unknown key).
struct TestKeys {
    int spinRight = 0, spinLeft = 0, spinDown = 0, spinUp = 0, touch = 0;
};
TestKeys testKeys(const ov::KeyboardCfg& kb);

// The globe's wire model: a point turned by yaw and pitch and projected.
struct Projected {
    float x = 0, y = 0, depth = 0;
};
Projected projectGlobe(float X, float Y, float Z, float yaw, float pitch, float cx, float cy, float R);
// Fade of one segment from the depths of its ends.
float segmentFade(float d1, float d2);
// Globe radius: 0.32 of the area's height times the zoom.
float globeRadius(const AreaRect& area, float zoom);

}  // namespace ol
