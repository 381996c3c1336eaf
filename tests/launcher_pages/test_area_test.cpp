// The controls test area's rules: dead zones, curve, inverts on the right
// stick only, the spin switch, trigger zoom, the pointer, the touch flag and
// the status line, run on virtual ticks.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <SDL3/SDL.h>

#include "pages/test_area.h"
#include "pages/test_area_input.h"

namespace {

// One 60 Hz frame in nanoseconds: 1e9 / 60, rounded up.
constexpr uint64_t kFrameNs = 16'666'667;  // 60 Hz
// Given as x, y, w, h. The globe radius below uses the 234 as the height.
const ol::AreaRect kArea{270, 244, 420, 234};

// A raw stick value, the inner and outer zones, and the expected shaped output.
struct ShapeCase {
    int raw;
    float inner, outer, expected;
};

// From these cases, the output is raw/32767 as a magnitude. A magnitude inside the inner zone
// gives 0. Otherwise the result is (magnitude − inner) / max(outer − inner, 0.01), clamped to 1
// with the sign kept. For example, 16384 is about 0.5, and (0.5 − 0.15) / 0.8 = 0.4375.
TEST(TestAreaShape, DeadZonesPerAxis) {
    const ShapeCase cases[] = {
        {0, 0.15f, 0.95f, 0.0f},
        {4000, 0.15f, 0.95f, 0.0f},            // 0.122: inside the inner zone
        {32767, 0.15f, 0.95f, 1.0f},
        {-32767, 0.15f, 0.95f, -1.0f},
        {16384, 0.15f, 0.95f, (0.5f - 0.15f) / 0.8f},
        {31130, 0.15f, 0.95f, 1.0f},           // past the outer zone: clamped
        {16711, 0.5f, 0.5f, 1.0f},             // 0.51 with no span: divisor 0.01, full output
        {16056, 0.5f, 0.5f, 0.0f},             // 0.49: inside
        {16548, 0.5f, 0.505f, 0.502f},         // a span under 0.01 counts as 0.01 (not full at 0.505)
    };
    // The 2e-3 tolerance absorbs rounding, since 16384/32767 is only about 0.5.
    for (const ShapeCase& c : cases)
        EXPECT_NEAR(ol::shapeTestAxis(c.raw, c.inner, c.outer), c.expected, 2e-3) << c.raw;
    EXPECT_FLOAT_EQ(ol::testTrigger(-5), 0.0f);
    EXPECT_FLOAT_EQ(ol::testTrigger(32767), 1.0f);
}

// testStep(previous, now) returns seconds. A previous value of zero counts as the first frame and
// gives 1/60. A gap of 2 s, or a clock that ran backwards, is capped at 0.1 s.
TEST(TestAreaStep, FirstFrameAndGaps) {
    EXPECT_FLOAT_EQ(ol::testStep(0, 123456789), 1.0f / 60);
    EXPECT_NEAR(ol::testStep(1'000'000'000, 1'016'666'667), 1.0 / 60, 1e-6);
    EXPECT_FLOAT_EQ(ol::testStep(1'000'000'000, 3'000'000'000), 0.1f);
    EXPECT_FLOAT_EQ(ol::testStep(3'000'000'000, 1'000'000'000), 0.1f);  // a clock that went back
}

// A fresh state's first frame steps 1/60 s, so idle spin gives yaw 0.15/60 rad. After 60 more
// frames of 1/60 s each, yaw is 0.15 × 61/60. The status line shows zero spin, the pointer at the
// centre and zoom 1.
TEST(TestAreaFrame, NoInputTurnsSlowlyAboutTheVerticalAxis) {
    ol::TestState st;
    ov::InputCfg cfg;
    ol::TestInput in;
    in.ticksNs = 5'000'000'000;
    ol::TestFrame f = ol::stepTestArea(st, in, cfg, kArea);
    EXPECT_EQ(f.status, "spin +0.00 +0.00   pointer 0.50 0.50   zoom 1.00");
    EXPECT_FALSE(f.showArrow);
    EXPECT_FALSE(f.touch);
    EXPECT_NEAR(st.yaw, 0.15 / 60, 1e-6);
    for (int n = 1; n <= 60; ++n) {
        in.ticksNs += kFrameNs;
        ol::stepTestArea(st, in, cfg, kArea);
    }
    EXPECT_NEAR(st.yaw, 0.15 * 61 / 60, 1e-4);
    EXPECT_FLOAT_EQ(st.pitch, 0);
}

// Axis 5 (right trigger) zooms in up to 1.5, and axis 4 (left trigger) zooms out down to 0.6. The
// 600-frame bound stops the loop if the zoom never reaches the cap.
TEST(TestAreaFrame, TriggersZoomBetweenTheLimits) {
    ol::TestState st;
    ov::InputCfg cfg;
    ol::TestInput in;
    in.hasPad = true;
    in.axes[5] = 32767;  // right trigger held
    in.ticksNs = 1;
    int frames = 0;
    while (st.zoom < 1.5f && frames < 600) {
        in.ticksNs += kFrameNs;
        ol::stepTestArea(st, in, cfg, kArea);
        ++frames;
    }
    // Reaching 0.5 of extra zoom in 0.625 s means about 0.8 zoom per second at full trigger.
    EXPECT_NEAR(frames / 60.0, 0.625, 0.03);
    in.ticksNs += kFrameNs;
    ol::stepTestArea(st, in, cfg, kArea);
    // One more held frame leaves the zoom pinned at 1.5.
    EXPECT_FLOAT_EQ(st.zoom, 1.5f);
    in.axes[5] = 0;
    in.axes[4] = 32767;
    for (int n = 0; n < 120; ++n) {
        in.ticksNs += kFrameNs;
        ol::stepTestArea(st, in, cfg, kArea);
    }
    // 120 frames (2 s) is more than the 0.9 of zoom needs at that rate, so the floor is reached.
    EXPECT_FLOAT_EQ(st.zoom, 0.6f);
}

// Each call uses a fresh state and ticks of 1, so every frame is a first frame and no call depends
// on an earlier one. The resulting state is copied out only when asked for.
ol::TestFrame oneFrame(const ov::InputCfg& cfg, ol::TestInput in, ol::TestState* out = nullptr) {
    ol::TestState st;
    in.ticksNs = 1;
    ol::TestFrame f = ol::stepTestArea(st, in, cfg, kArea);
    if (out) *out = st;
    return f;
}

// invert_x flips only the right stick: its full right push gives sx −1 and a negative yaw. The
// left stick still moves the pointer right.
TEST(TestAreaFrame, InvertActsOnTheRightStickOnly) {
    ov::InputCfg cfg;
    cfg.gamepad.invert_x = true;
    ol::TestInput in;
    in.hasPad = true;
    in.axes[2] = 32767;  // right stick right
    in.axes[0] = 32767;  // left stick right
    ol::TestState st;
    ol::TestFrame f = oneFrame(cfg, in, &st);
    EXPECT_FLOAT_EQ(f.sx, -1.0f);   // the arrow points left
    EXPECT_TRUE(f.showArrow);
    EXPECT_FLOAT_EQ(f.leftX, 1.0f);  // the pointer still follows the left stick
    EXPECT_GT(st.pointerX, 0.5f);
    EXPECT_LT(st.yaw, 0.0f);
}

// With spin "off", the right stick is ignored entirely and no arrow shows. The spin keys still
// drive sx and sy, with "up" giving sy −1.
TEST(TestAreaFrame, SpinOffSilencesTheStickButNotTheKeys) {
    ov::InputCfg cfg;
    cfg.gamepad.spin = "off";
    ol::TestInput in;
    in.hasPad = true;
    in.axes[2] = 32767;
    in.axes[3] = -32767;
    ol::TestFrame f = oneFrame(cfg, in);
    EXPECT_FALSE(f.showArrow);
    EXPECT_EQ(f.sx, 0.0f);
    in.keySpinUp = true;
    in.keySpinRight = true;
    f = oneFrame(cfg, in);
    EXPECT_FLOAT_EQ(f.sx, 1.0f);
    EXPECT_FLOAT_EQ(f.sy, -1.0f);
    EXPECT_TRUE(f.showArrow);
}

// Zones of 0 and 1 leave the stick value unshaped, so the quadratic curve alone turns 0.5 into
// 0.25. The key adds 1 and the sum is clamped at 1. Two opposing keys cancel, leaving only the
// stick.
TEST(TestAreaFrame, QuadraticCurveAndKeysAddUpToTheClamp) {
    ov::InputCfg cfg;
    cfg.gamepad.curve = "quadratic";
    cfg.gamepad.deadzone_inner = 0;
    cfg.gamepad.deadzone_outer = 1;
    ol::TestInput in;
    in.hasPad = true;
    in.axes[2] = 16384;  // about 0.5 -> 0.25
    ol::TestFrame f = oneFrame(cfg, in);
    EXPECT_NEAR(f.sx, 0.25f, 1e-3);
    in.keySpinRight = true;
    EXPECT_FLOAT_EQ(oneFrame(cfg, in).sx, 1.0f);
    in.keySpinLeft = true;  // both keys cancel; the stick remains
    EXPECT_NEAR(oneFrame(cfg, in).sx, 0.25f, 1e-3);
}

// A pointer held inside the area fills the touch flag. Its position becomes a fraction of the
// area: a quarter across and three quarters down.
TEST(TestAreaFrame, MouseInsideMovesAndFillsThePointer) {
    ov::InputCfg cfg;
    ol::TestInput in;
    in.pointerDown = in.usingPointer = true;
    in.pointerX = kArea.x + kArea.w * 0.25f;
    in.pointerY = kArea.y + kArea.h * 0.75f;
    ol::TestState st;
    ol::TestFrame f = oneFrame(cfg, in, &st);
    EXPECT_TRUE(f.touch);
    EXPECT_FLOAT_EQ(st.pointerX, 0.25f);
    EXPECT_FLOAT_EQ(st.pointerY, 0.75f);
    EXPECT_EQ(f.status, "spin +0.00 +0.00   pointer 0.25 0.75   zoom 1.00");

    // The area is half-open: x + w falls outside, so touch is off. The fresh state's centre
    // pointer of 0.5 stays unchanged.
    in.pointerX = kArea.x + kArea.w;  // the right edge is outside
    f = oneFrame(cfg, in, &st);
    EXPECT_FALSE(f.touch);
    EXPECT_FLOAT_EQ(st.pointerX, 0.5f);
    in.pointerX = kArea.x;
    // When the pointer is not the device in use, a press inside the area is ignored.
    in.usingPointer = false;  // a gamepad is in use: the pointer does not count
    EXPECT_FALSE(oneFrame(cfg, in).touch);
}

// A pad's touch button counts only when hasPad is set. The touch key counts on its own.
TEST(TestAreaFrame, TouchFlagFromPadButtonOrKey) {
    ov::InputCfg cfg;
    ol::TestInput in;
    in.padTouchDown = true;  // ignored without a pad
    EXPECT_FALSE(oneFrame(cfg, in).touch);
    in.hasPad = true;
    EXPECT_TRUE(oneFrame(cfg, in).touch);
    in = {};
    in.keyTouch = true;
    EXPECT_TRUE(oneFrame(cfg, in).touch);
}

// A "touch" binding name and the SDL gamepad button expected from it, or −1 for none.
struct TouchCase {
    const char* binding;
    int button;
};

// Only plain button names map to a button. A trigger, an empty name, an unknown name or a missing
// binding all give −1.
TEST(TestAreaTouchButton, OnlyButtonsCount) {
    const TouchCase cases[] = {
        {"a", SDL_GAMEPAD_BUTTON_SOUTH},
        {"rightshoulder", SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER},
        {"righttrigger", -1},  // the trigger still zooms; the ring never fills from it
        {"", -1},
        {"bogus", -1},
    };
    for (const TouchCase& c : cases) {
        ov::GamepadCfg g;
        g.bindings["touch"] = c.binding;
        EXPECT_EQ(ol::testTouchButton(g), c.button) << c.binding;
    }
    ov::GamepadCfg g;
    g.bindings.erase("touch");
    EXPECT_EQ(ol::testTouchButton(g), -1);
}

// The arguments are point x, y, z, yaw, pitch, centre x, centre y and radius. An unrotated (1,0,0)
// lands on the rim at 480 + 100 = 580 with depth 0. A quarter yaw turn moves it to the centre at
// depth −1. A quarter pitch brings the pole (0,1,0) to depth +1. Fade is 0.95 in front and a
// quarter of that behind. The radius is 0.32 × the area height × zoom.
TEST(TestAreaGlobe, ProjectionAndFade) {
    ol::Projected p = ol::projectGlobe(1, 0, 0, 0, 0, 480, 361, 100);
    EXPECT_FLOAT_EQ(p.x, 580);
    EXPECT_FLOAT_EQ(p.y, 361);
    EXPECT_FLOAT_EQ(p.depth, 0);
    p = ol::projectGlobe(1, 0, 0, float(std::numbers::pi / 2), 0, 480, 361, 100);  // turned a quarter: facing away
    EXPECT_NEAR(p.x, 480, 1e-3);
    EXPECT_NEAR(p.depth, -1, 1e-6);
    p = ol::projectGlobe(0, 1, 0, 0, float(std::numbers::pi / 2), 0, 0, 1);  // the pole tipped towards the viewer
    EXPECT_NEAR(p.depth, 1, 1e-6);
    EXPECT_NEAR(ol::segmentFade(1, 1), 0.95f, 1e-6);
    EXPECT_NEAR(ol::segmentFade(-1, -1), 0.25f * 0.95f, 1e-6);
    EXPECT_FLOAT_EQ(ol::globeRadius(kArea, 1.5f), 0.32f * 234 * 1.5f);
}

// The device reads through a virtual gamepad of SDL's.
TEST(TestAreaInput, ReadsAVirtualGamepad) {
    ASSERT_TRUE(SDL_Init(SDL_INIT_GAMEPAD)) << SDL_GetError();
    SDL_VirtualJoystickDesc desc;
    SDL_INIT_INTERFACE(&desc);
    desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
    desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
    desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
    desc.name = "test pad";
    SDL_JoystickID id = SDL_AttachVirtualJoystick(&desc);
    ASSERT_NE(id, 0u) << SDL_GetError();
    SDL_Gamepad* pad = SDL_OpenGamepad(id);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    SDL_Joystick* js = SDL_GetGamepadJoystick(pad);
    // Sets the right stick and right trigger to full and presses south. SDL_UpdateJoysticks makes
    // these values visible to the reads that follow.
    SDL_SetJoystickVirtualAxis(js, SDL_GAMEPAD_AXIS_RIGHTX, 32767);
    SDL_SetJoystickVirtualAxis(js, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 32767);
    SDL_SetJoystickVirtualButton(js, SDL_GAMEPAD_BUTTON_SOUTH, true);
    SDL_UpdateJoysticks();

    ov::InputCfg cfg;
    // The arguments are the pad, the config, the keyboard state array, its length and the tick
    // count, and the ticks are passed straight through.
    ol::TestInput in = ol::readTestInput(pad, cfg, nullptr, 0, 42);
    EXPECT_TRUE(in.hasPad);
    EXPECT_EQ(in.axes[2], 32767);
    // The trigger is only checked to be past half range, not to be exact.
    EXPECT_GT(in.axes[5], 16000);
    EXPECT_TRUE(in.padTouchDown);  // "touch" is "a", the south button
    EXPECT_EQ(in.ticksNs, 42u);
    // Once "touch" is bound to another button, the held south button no longer sets the flag.
    cfg.gamepad.bindings["touch"] = "x";
    EXPECT_FALSE(ol::readTestInput(pad, cfg, nullptr, 0, 42).padTouchDown);

    // Keyboard state through the configured keys.
    bool state[SDL_SCANCODE_COUNT] = {};
    // With the default InputCfg, Space reads as touch and the Left arrow as spin left.
    state[SDL_SCANCODE_SPACE] = true;
    state[SDL_SCANCODE_LEFT] = true;
    in = ol::readTestInput(nullptr, cfg, state, SDL_SCANCODE_COUNT, 1);
    EXPECT_FALSE(in.hasPad);
    EXPECT_TRUE(in.keyTouch);
    EXPECT_TRUE(in.keySpinLeft);
    EXPECT_FALSE(in.keySpinRight);

    // Close, then detach, then quit, so the pad is released before its device and subsystem go.
    SDL_CloseGamepad(pad);
    SDL_DetachVirtualJoystick(id);
    SDL_QuitSubSystem(SDL_INIT_GAMEPAD);
}

}  // namespace
