// Rules of the controls test area: shaping, integration and the status line.
#include "test_area.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <SDL3/SDL.h>

#include "key_lookup.h"

namespace ol {

// With inner 0.1 and outer 0.9, raw 16384 gives v≈0.5 and m=(0.5-0.1)/0.8≈0.5. Raw -32768 gives
// |v| slightly over 1, which is clamped to -1.
float shapeTestAxis(int raw, float inner, float outer) {
    float v = float(raw) / 32767.0f;
    float a = std::fabs(v);
    if (a < inner) return 0;
    // Equal or reversed dead zones would make the span zero or negative. The 0.01 floor keeps the
    // division finite and the slope positive.
    float w = outer - inner > 0.01f ? outer - inner : 0.01f;
    float m = std::clamp((a - inner) / w, 0.0f, 1.0f);
    return v < 0 ? -m : m;
}

float testTrigger(int raw) { return std::max(0.0f, float(raw) / 32767.0f); }

// Ticks are nanoseconds, so a 16,666,667 ns gap gives about 0.0167 s. A lastTicks of 0 means the
// first frame and gives 1/60. Any gap over 0.1 s is cut to 0.1 s.
float testStep(uint64_t lastTicks, uint64_t nowTicks) {
    double dt = lastTicks != 0 ? double(nowTicks - lastTicks) / 1e9 : 1.0 / 60.0;
    // A clock that went backwards reads as a huge unsigned gap: the cap holds it too.
    if (nowTicks < lastTicks) dt = 0.1;
    return float(std::min(dt, 0.1));
}

TestFrame stepTestArea(TestState& st, const TestInput& in, const ov::InputCfg& cfg, const AreaRect& area) {
    const ov::GamepadCfg& g = cfg.gamepad;
    TestFrame f;
    f.dt = testStep(st.lastTicks, in.ticksNs);
    // The previous tick is updated on every call, so each dt measures only from the frame before.
    st.lastTicks = in.ticksNs;

    float lx = 0, ly = 0, rx = 0, ry = 0;
    // Without a pad, the sticks and triggers stay 0, but the spin and touch keys below still act.
    if (in.hasPad) {
        lx = shapeTestAxis(in.axes[0], g.deadzone_inner, g.deadzone_outer);
        ly = shapeTestAxis(in.axes[1], g.deadzone_inner, g.deadzone_outer);
        rx = shapeTestAxis(in.axes[2], g.deadzone_inner, g.deadzone_outer);
        ry = shapeTestAxis(in.axes[3], g.deadzone_inner, g.deadzone_outer);
        f.lt = testTrigger(in.axes[4]);
        f.rt = testTrigger(in.axes[5]);
        f.touch = in.padTouchDown;
    }
    // x*|x| keeps the sign while squaring the size: 0.5 becomes 0.25 and -0.5 becomes -0.25.
    if (g.curve == "quadratic") {
        lx *= std::fabs(lx);
        ly *= std::fabs(ly);
        rx *= std::fabs(rx);
        ry *= std::fabs(ry);
    }
    if (g.invert_x) rx = -rx;
    if (g.invert_y) ry = -ry;
    // Only the right stick is silenced. The spin keys are added after this and still turn the
    // globe.
    if (g.spin == "off") rx = ry = 0;

    float kx = float(in.keySpinRight) - float(in.keySpinLeft);
    float ky = float(in.keySpinDown) - float(in.keySpinUp);
    // Keys and stick add, then clamp. A held right key (1) plus a stick value of 0.5 gives 1, not
    // 1.5.
    f.sx = std::clamp(kx + rx, -1.0f, 1.0f);
    f.sy = std::clamp(ky + ry, -1.0f, 1.0f);
    f.leftX = lx;
    f.leftY = ly;

    const float dt = f.dt;
    st.yaw += f.sx * g.spin_sensitivity * dt * 3;
    // This constant 0.15 rad/s drift turns the globe even with no input.
    st.yaw += 0.15f * dt;
    st.pitch += f.sy * g.spin_sensitivity * dt * 3;
    // Holding the right trigger fully adds 0.8 to zoom per second, kept within 0.6..1.5.
    st.zoom = std::clamp(st.zoom + (f.rt - f.lt) * dt * 0.8f, 0.6f, 1.5f);
    st.pointerX = std::clamp(st.pointerX + lx * g.pointer_speed * dt * 0.6f, 0.0f, 1.0f);
    st.pointerY = std::clamp(st.pointerY + ly * g.pointer_speed * dt * 0.6f, 0.0f, 1.0f);

    // A press inside the area replaces the stick-moved pointer with its position as a fraction of
    // the area. The right and bottom edges are excluded. A zero-sized area is skipped, which
    // avoids dividing by zero.
    if (in.pointerDown && in.usingPointer && area.w > 0 && area.h > 0 && in.pointerX >= area.x &&
        in.pointerX < area.x + area.w && in.pointerY >= area.y && in.pointerY < area.y + area.h) {
        st.pointerX = (in.pointerX - area.x) / area.w;
        st.pointerY = (in.pointerY - area.y) / area.h;
        f.touch = true;
    }
    if (in.keyTouch) f.touch = true;

    f.showArrow = std::fabs(f.sx) > 0.01f || std::fabs(f.sy) > 0.01f;
    char buf[96];
    std::snprintf(buf, sizeof buf, "spin %+.2f %+.2f   pointer %.2f %.2f   zoom %.2f", f.sx, f.sy,
                  st.pointerX, st.pointerY, st.zoom);
    f.status = buf;
    return f;
}

int testTouchButton(const ov::GamepadCfg& pad) {
    auto it = pad.bindings.find("touch");
    if (it == pad.bindings.end() || it->second.empty()) return -1;
    // A trigger name or any name that is not a button gives SDL_GAMEPAD_BUTTON_INVALID here, which
    // returns -1.
    SDL_GamepadButton b = SDL_GetGamepadButtonFromString(it->second.c_str());
    return b == SDL_GAMEPAD_BUTTON_INVALID ? -1 : int(b);
}

TestKeys testKeys(const ov::KeyboardCfg& kb) {
    auto sc = [&](const char* action) {
        auto it = kb.keys.find(action);
        // An action missing from the map gives scancode 0.
        return it == kb.keys.end() ? 0 : scancodeForKeyName(it->second);
    };
    TestKeys k;
    k.spinRight = sc("spin_right");
    k.spinLeft = sc("spin_left");
    k.spinDown = sc("spin_down");
    k.spinUp = sc("spin_up");
    k.touch = sc("touch");
    return k;
}

// Turns the point about the vertical axis by yaw, then about the horizontal axis by pitch. For
// example, (1,0,0) with both angles 0 lands at (cx+R, cy) with depth 0.
Projected projectGlobe(float X, float Y, float Z, float yaw, float pitch, float cx, float cy, float R) {
    float u = X * std::cos(yaw) + Z * std::sin(yaw);
    float q = Z * std::cos(yaw) - X * std::sin(yaw);
    Projected p;
    p.x = cx + u * R;
    p.y = cy + (Y * std::cos(pitch) - q * std::sin(pitch)) * R;
    p.depth = q * std::cos(pitch) + Y * std::sin(pitch);
    return p;
}

// For depths in -1..1, both ends at 1 give 0.95, and both at -1 give 0.25*0.95 = 0.2375.
float segmentFade(float d1, float d2) { return (((d1 + d2) * 0.25f + 0.5f) * 0.75f + 0.25f) * 0.95f; }

// An area 500 high at zoom 1 gives a radius of 160.
float globeRadius(const AreaRect& area, float zoom) { return 0.32f * area.h * zoom; }

}  // namespace ol
