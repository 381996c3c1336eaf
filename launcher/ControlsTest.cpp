// The controls test area: a wire globe turned by the spin input, zoomed by the triggers,
// with a finger pointer moved by the left stick, the mouse or a touch.
#include <SDL3/SDL.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "App.h"
#include "pages/test_area.h"
#include "pages/test_area_input.h"
#include "ui/Input.h"
#include "ui/Theme.h"

namespace ol {

namespace {

// One circle of the globe in 36 segments, faded by the depth of each segment's ends.
template <typename Point>
void globeCircle(const Point& point, float yaw, float pitch, float cx, float cy, float R, oui::Color colour) {
    // Points are taken at 36 steps of the angle, and n runs to 36 so the last segment closes the
    // circle. The first point only sets `prev`.
    constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
    Projected prev{};
    for (int n = 0; n <= 36; ++n) {
        float X, Y, Z;
        point(n * kTwoPi / 36, X, Y, Z);
        const Projected p = projectGlobe(X, Y, Z, yaw, pitch, cx, cy, R);
        if (n > 0)
            oui::gfx().line(prev.x, prev.y, p.x, p.y, 1.2f, colour.fade(segmentFade(prev.depth, p.depth)));
        prev = p;
    }
}

}  // namespace

void App::controlsTest(const oui::Rect& a) {
    oui::Input& in = oui::input();
    oui::Gfx& g = oui::gfx();
    // Uses the active pad, else the first connected one, else no pad.
    SDL_Gamepad* pad = in.activePad ? in.activePad : (in.gamepads.empty() ? nullptr : in.gamepads.front());
    int numKeys = 0;
    // SDL returns the current state of each key, indexed by scancode, and writes how many there
    // are.
    const bool* keyState = SDL_GetKeyboardState(&numKeys);
    TestInput ti = readTestInput(pad, cfg->input, keyState, numKeys, SDL_GetTicksNS());
    // The UI's pointer state replaces what readTestInput set, so the mouse and touches move the
    // finger.
    ti.pointerDown = in.pointerDown;
    ti.usingPointer = in.usingPointer;
    ti.pointerX = in.pointerX;
    ti.pointerY = in.pointerY;
    // The state is copied out of the App fields, stepped, then copied back in the same field
    // order.
    TestState st{testPitch, testYaw, testZoom, testPointerX, testPointerY, testLastTicks};
    const AreaRect area{float(a.x), float(a.y), float(a.w), float(a.h)};
    const TestFrame f = stepTestArea(st, ti, cfg->input, area);
    testPitch = st.pitch;
    testYaw = st.yaw;
    testZoom = st.zoom;
    testPointerX = st.pointerX;
    testPointerY = st.pointerY;
    testLastTicks = st.lastTicks;

    // The clip keeps the globe, glow and pointer inside the area.
    g.pushClip(a);
    g.fillF(float(a.x), float(a.y), float(a.w), float(a.h), oui::Color{0, 0, 0, 200});
    g.frame(a, 1, oui::Color{255, 255, 255, 50});
    const float cx = float(a.x + a.w / 2), cy = float(a.y + a.h / 2);
    const float R = globeRadius(area, testZoom);
    oui::theme().glow(cx, cy, 2.8f * R, oui::pal::purple.fade(0.25f));
    constexpr float kPi = std::numbers::pi_v<float>;
    // Seven parallels at p = k*pi/8 - pi/2, from -3pi/8 to 3pi/8. The poles are skipped, and k = 4
    // gives the equator.
    for (int k = 1; k <= 7; ++k) {
        const float p = k * kPi / 8 - kPi / 2;
        globeCircle([p](float t, float& X, float& Y, float& Z) {
            X = std::cos(p) * std::cos(t);
            Y = std::sin(p);
            Z = std::cos(p) * std::sin(t);
        }, testYaw, testPitch, cx, cy, R, oui::pal::pink);
    }
    // Each meridian is a full great circle through both poles, so 12 of them at pi/12 steps cover
    // all 24 half-meridians.
    for (int j = 0; j < 12; ++j) {
        const float gl = j * kPi / 12;
        globeCircle([gl](float t, float& X, float& Y, float& Z) {
            X = std::cos(t) * std::cos(gl);
            Y = std::sin(t);
            Z = std::cos(t) * std::sin(gl);
        }, testYaw, testPitch, cx, cy, R, oui::pal::purple);
    }
    if (f.showArrow) {
        // The arrow scales with the area's height and the spin sensitivity: h = 400 at sensitivity
        // 1 gives 160 px.
        const float L = 0.4f * float(a.h) * cfg->input.gamepad.spin_sensitivity;
        const float ex = cx + f.sx * L, ey = cy + f.sy * L;
        g.line(cx, cy, ex, ey, 2, oui::pal::rippleRed.fade(0.9f), oui::Blend::Add);
        g.fillEllipse(ex, ey, 6, 6, oui::pal::rippleRed, 20);
    }
    // The stored pointer position is a fraction of the area's width and height.
    const float px = float(a.x) + testPointerX * float(a.w), py = float(a.y) + testPointerY * float(a.h);
    // A touch adds a filled dot in the focus colour, and otherwise only a faint ring is drawn.
    if (f.touch) {
        g.ellipse(px, py, 14, 14, 1.6f, oui::pal::focus, 32);
        g.fillEllipse(px, py, 6, 6, oui::pal::focus, 20);
    } else {
        g.ellipse(px, py, 14, 14, 1.6f, oui::pal::text.fade(0.8f), 32);
    }
    g.popClip();
    // The status line is drawn after the clip is popped, along the area's bottom edge.
    oui::theme().text(f.status, float(a.x + 10), float(a.y + a.h - 26), 14, oui::pal::textDim, oui::Align::Left,
                      float(a.w - 20), oui::Role::Body);
}

}  // namespace ol
