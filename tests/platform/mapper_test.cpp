// The input mapper driven as a player would: controller snapshots and key
// presses fed with a clock step, no window and no controller needed.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/input/mapper.h"

namespace {

using plat::Orient;
using plat::TouchEvent;
using namespace plat::input;

// One update at 60 Hz. The fixture's step uses it by default, so a loop of n steps covers n / 60
// seconds of clock.
constexpr double kTick = 1.0 / 60.0;

// Each test starts from a default InputCfg with the controller marked connected. A test that
// changes cfg must call reconfigure before the mapper sees the change.
struct Mapper : ::testing::Test {
    ov::InputCfg cfg;
    InputMapper m;
    PadState pad;
    std::vector<TouchEvent> touches;  // every touch so far
    Output last;                      // the last call's output

    void SetUp() override {
        pad.connected = true;
        m.configure(cfg);
    }
    void reconfigure() { m.configure(cfg); }

    // step clears last before update, so any field the mapper leaves alone reads as its default.
    // Every touch it emits is appended to touches for later per-finger checks.
    Output step(double dt = kTick, Orient o = Orient::Portrait) {
        last = Output{};
        m.update(pad, o, dt, last);
        touches.insert(touches.end(), last.touches.begin(), last.touches.end());
        return last;
    }
    // Key events go through the same Output reset and touch log as step, so key presses and pad
    // updates interleave in one history.
    Output key(int code, bool down, Orient o = Orient::Portrait) {
        last = Output{};
        if (down) m.keyDown(code, o, last);
        else m.keyUp(code, o, last);
        touches.insert(touches.end(), last.touches.begin(), last.touches.end());
        return last;
    }
    // Filters the accumulated log by finger id and keeps emission order. The tests use id 0 for
    // the virtual pointer and id 7 for key swipes and stick spin.
    std::vector<TouchEvent> finger(int id) const {
        std::vector<TouchEvent> r;
        for (const TouchEvent& t : touches)
            if (t.id == id) r.push_back(t);
        return r;
    }
    // Only the snapshot changes here; the mapper sees it on the next step.
    void button(SDL_GamepadButton b, bool down) { pad.buttons[b] = down; }
};

// [SECTION] Buttons and triggers

TEST_F(Mapper, TriggerPressesAboveHalfAndReleasesAtPointThreeFive) {
    // zoom_out sits on the left trigger by default.
    struct Row {
        float value;
        float pinch;  // what this update asks for
    };
    // The rows pin the hysteresis. A press needs more than 0.5, so 0.51 counts and 0.45 does not.
    // The press ends only at 0.35 or below, so 0.36 and a return to 0.60 in between stay one press
    // with one zoom step.
    const Row rows[] = {
        {0.40f, 0},    // not yet
        {0.60f, -30},  // pressed: one zoom step
        {0.40f, 0},    // still held (above 0.35): no repeat
        {0.36f, 0},
        {0.60f, 0},    // never let go, so no new press
        {0.35f, 0},    // released
        {0.45f, 0},    // below the press threshold again
        {0.51f, -30},  // a new press
    };
    // i only labels failing rows.
    int i = 0;
    for (const Row& r : rows) {
        pad.axes[SDL_GAMEPAD_AXIS_LEFT_TRIGGER] = r.value;
        EXPECT_FLOAT_EQ(step().pinch, r.pinch) << "row " << i;
        ++i;
    }
}

// Each row presses, holds for 30 more updates, then releases. The released step between rows
// leaves no button down, so the next row's first step is a fresh edge.
TEST_F(Mapper, EdgeActionsFireOncePerPress) {
    struct Row {
        SDL_GamepadButton button;
        int tilt;
        bool pause;
    };
    const Row rows[] = {{SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, -1, false},
                        {SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, +1, false},
                        {SDL_GAMEPAD_BUTTON_START, 0, true}};
    for (const Row& r : rows) {
        button(r.button, true);
        Output first = step();
        EXPECT_EQ(first.tilt, r.tilt);
        EXPECT_EQ(first.pause, r.pause);
        for (int k = 0; k < 30; ++k) {  // held for half a second
            Output held = step();
            EXPECT_EQ(held.tilt, 0);
            EXPECT_FALSE(held.pause);
        }
        button(r.button, false);
        step();
    }
}

// The right trigger's zoom-in takes its size from wheel_pinch_step, so 12.5 comes through
// unchanged and positive, opposite in sign to the left trigger's -30.
TEST_F(Mapper, ZoomInOnTheRightTriggerUsesTheWheelStep) {
    cfg.wheel_pinch_step = 12.5f;
    reconfigure();
    pad.axes[SDL_GAMEPAD_AXIS_RIGHT_TRIGGER] = 1.0f;
    EXPECT_FLOAT_EQ(step().pinch, 12.5f);
}

// START stays held throughout. pause comes back only once the pad is both connected and enabled,
// and the re-enabled step still counts the held button as a new press.
TEST_F(Mapper, ButtonsIgnoredWhenDisconnectedOrDisabled) {
    button(SDL_GAMEPAD_BUTTON_START, true);
    pad.connected = false;
    EXPECT_FALSE(step().pause);
    pad.connected = true;
    cfg.gamepad.enabled = false;
    reconfigure();
    EXPECT_FALSE(step().pause);
    cfg.gamepad.enabled = true;
    reconfigure();
    EXPECT_TRUE(step().pause);
}

// [SECTION] The virtual pointer (finger 0)

TEST_F(Mapper, TouchButtonPressesAndReleasesThePointer) {
    // SOUTH is the touch button. Finger 0 begins at the pointer's start position, the centre of
    // the 320 by 480 device space.
    button(SDL_GAMEPAD_BUTTON_SOUTH, true);
    step();
    ASSERT_EQ(finger(0).size(), 1u);
    EXPECT_EQ(finger(0)[0].phase, plat::kTouchBegan);
    EXPECT_FLOAT_EQ(finger(0)[0].x, 160);
    EXPECT_FLOAT_EQ(finger(0)[0].y, 240);
    EXPECT_TRUE(m.pointerPressed());
    button(SDL_GAMEPAD_BUTTON_SOUTH, false);
    step();
    ASSERT_EQ(finger(0).size(), 2u);
    EXPECT_EQ(finger(0)[1].phase, plat::kTouchEnded);
    EXPECT_FALSE(m.pointerPressed());
}

// At speed 1 the pointer covers 270 points a second, so 30 ticks are 0.5 s and give 240 + 135 =
// 375. Another 0.5 s would reach 510, but the position stops at 479, the last device row.
TEST_F(Mapper, PointerSpeedOneInLandscapeMovesAlongDeviceY) {
    pad.axes[SDL_GAMEPAD_AXIS_LEFTX] = 1.0f;  // full right
    for (int i = 0; i < 30; ++i) step(kTick, Orient::Landscape);
    EXPECT_FLOAT_EQ(m.pointerX(), 160);
    EXPECT_NEAR(m.pointerY(), 240 + 135, 1e-3);  // 270 points a second
    for (int i = 0; i < 30; ++i) step(kTick, Orient::Landscape);
    EXPECT_FLOAT_EQ(m.pointerY(), 479);  // stops at the edge
    EXPECT_TRUE(touches.empty());        // moving without a press touches nothing
    // Idle time stays at zero while the stick is moving the pointer.
    EXPECT_EQ(m.pointerIdle(), 0.0);
}

// Hand-edited settings at the float limit (config.json saturates larger
// numbers to it) must still give touches the game can use: NaN or infinite
// positions would end up in the core's rotation and in the save.
TEST_F(Mapper, ExtremeSpeedSettingsKeepTouchesFinite) {
    // At the float maximum, one tick already moves far past the edge, so the checks see the clamp
    // at 479 and finite values rather than an overflow.
    cfg.gamepad.pointer_speed = std::numeric_limits<float>::max();
    cfg.gamepad.spin_sensitivity = std::numeric_limits<float>::max();
    reconfigure();
    button(SDL_GAMEPAD_BUTTON_SOUTH, true);  // touch: the pointer drags
    pad.axes[SDL_GAMEPAD_AXIS_LEFTX] = 1.0f;
    for (int i = 0; i < 3; ++i) step(kTick, Orient::Landscape);
    EXPECT_FLOAT_EQ(m.pointerX(), 160);
    EXPECT_FLOAT_EQ(m.pointerY(), 479);  // straight to the edge
    button(SDL_GAMEPAD_BUTTON_SOUTH, false);
    pad.axes[SDL_GAMEPAD_AXIS_LEFTX] = 0;
    step(kTick, Orient::Landscape);

    pad.axes[SDL_GAMEPAD_AXIS_RIGHTX] = 1.0f;  // a stick spin with a fling
    for (int i = 0; i < 5; ++i) step(kTick, Orient::Landscape);
    pad.axes[SDL_GAMEPAD_AXIS_RIGHTX] = 0;
    for (int i = 0; i < 10; ++i) step(kTick, Orient::Landscape);
    key(SDLK_UP, true, Orient::Landscape);  // and a key swipe
    for (int i = 0; i < 10; ++i) step(kTick, Orient::Landscape);

    ASSERT_EQ(finger(7).size(), 14u);  // 1 + 5 + 1, then 1 + 5 + 1
    ASSERT_FALSE(finger(0).empty());
    for (const TouchEvent& t : touches) {
        EXPECT_TRUE(std::isfinite(t.x) && std::isfinite(t.y))
            << "finger " << t.id << " phase " << t.phase << " at " << t.x << "," << t.y;
    }
}

// Expected offsets are 27 points, which is 270 points a second times the 0.1 s step. A stick at
// 0.1 on both axes is inside the dead zone, so that row expects no movement.
struct PointerCase {
    Orient o;
    float lx, ly;
    bool invertX, invertY;
    float wantDx, wantDy;  // device displacement after 0.1 s at speed 1
};

// Each PointerCase runs on a fresh fixture, so the pointer always starts from 160, 240.
class PointerMove : public Mapper, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerMove, FollowsTheScreen) {
    const PointerCase& c = GetParam();
    cfg.gamepad.invert_x = c.invertX;
    cfg.gamepad.invert_y = c.invertY;
    reconfigure();
    pad.axes[SDL_GAMEPAD_AXIS_LEFTX] = c.lx;
    pad.axes[SDL_GAMEPAD_AXIS_LEFTY] = c.ly;
    step(0.1, c.o);
    EXPECT_NEAR(m.pointerX() - 160, c.wantDx, 1e-3);
    EXPECT_NEAR(m.pointerY() - 240, c.wantDy, 1e-3);
}

// Landscape maps stick up (ly -1) to device +x, and Flipped maps stick right to device -y, so the
// pointer follows the turned screen. Inverting an axis negates its offset.
INSTANTIATE_TEST_SUITE_P(
    Table, PointerMove,
    ::testing::Values(PointerCase{Orient::Portrait, 1, 0, false, false, 27, 0},
                      PointerCase{Orient::Portrait, 0, 1, false, false, 0, 27},
                      PointerCase{Orient::Portrait, 1, 0, true, false, -27, 0},
                      PointerCase{Orient::Portrait, 0, 1, false, true, 0, -27},
                      PointerCase{Orient::Landscape, 0, -1, false, false, 27, 0},
                      PointerCase{Orient::Flipped, 1, 0, false, false, 0, -27},
                      PointerCase{Orient::Portrait, 0.1f, 0.1f, false, false, 0, 0}));  // dead zone

// After 0.1 s at full right, the moved event's x is 160 + 27 = 187. It is sent as kTouchMoved
// because the pointer is pressed.
TEST_F(Mapper, PressedPointerDragsAndStaysAwake) {
    button(SDL_GAMEPAD_BUTTON_SOUTH, true);
    step();
    pad.axes[SDL_GAMEPAD_AXIS_LEFTX] = 1.0f;
    step(0.1);
    ASSERT_EQ(finger(0).size(), 2u);
    EXPECT_EQ(finger(0)[1].phase, plat::kTouchMoved);
    EXPECT_NEAR(finger(0)[1].x, 187, 1e-3);
    pad.axes[SDL_GAMEPAD_AXIS_LEFTX] = 0;
    step(5.0);  // a long still press keeps the pointer ring alive
    EXPECT_EQ(m.pointerIdle(), 0.0);
    button(SDL_GAMEPAD_BUTTON_SOUTH, false);
    // Once released, idle time counts the whole 5 s step.
    step(5.0);
    EXPECT_DOUBLE_EQ(m.pointerIdle(), 5.0);
}

// Idle time is already above 4 s after only 0.5 s, so an unused pointer starts out idle rather
// than at zero.
TEST_F(Mapper, PointerIsIdleUntilFirstUsed) {
    step(0.5);
    EXPECT_GT(m.pointerIdle(), 4.0);
}

// While finger 0 is taken, the press is dropped entirely: its release makes no touch either. A
// press after the flag clears begins normally.
TEST_F(Mapper, PressRefusedWhileFingerZeroIsTaken) {
    m.setFinger0Taken(true);  // the mouse holds it
    button(SDL_GAMEPAD_BUTTON_SOUTH, true);
    step();
    EXPECT_FALSE(m.pointerPressed());
    button(SDL_GAMEPAD_BUTTON_SOUTH, false);
    step();
    EXPECT_TRUE(touches.empty());
    m.setFinger0Taken(false);
    button(SDL_GAMEPAD_BUTTON_SOUTH, true);
    step();
    EXPECT_TRUE(m.pointerPressed());
}

TEST_F(Mapper, UnpluggedWhileTouchHeldReleasesThePointer) {
    button(SDL_GAMEPAD_BUTTON_SOUTH, true);
    step();
    ASSERT_TRUE(m.pointerPressed());
    // A default-constructed PadState is passed straight to update. The mapper answers it with a
    // kTouchEnded for finger 0 in that same update.
    PadState gone;  // what the pump reports once the controller is removed
    last = Output{};
    m.update(gone, Orient::Portrait, kTick, last);
    ASSERT_EQ(last.touches.size(), 1u);
    EXPECT_EQ(last.touches[0].phase, plat::kTouchEnded);
    EXPECT_EQ(last.touches[0].id, 0);
    EXPECT_FALSE(m.pointerPressed());

    // Plugged in again with the button up, the next press works.
    button(SDL_GAMEPAD_BUTTON_SOUTH, false);
    // One step with the button up lets the mapper see the release, so the following step is a new
    // press edge.
    step();
    button(SDL_GAMEPAD_BUTTON_SOUTH, true);
    Output again = step();
    ASSERT_EQ(again.touches.size(), 1u);
    EXPECT_EQ(again.touches[0].phase, plat::kTouchBegan);
}

// Disabling acts like unplugging: the held press ends on the next update, and the keyboard path is
// not blocked afterwards.
TEST_F(Mapper, DisabledWhileTouchHeldReleasesThePointer) {
    button(SDL_GAMEPAD_BUTTON_SOUTH, true);
    step();
    cfg.gamepad.enabled = false;
    reconfigure();
    Output out = step();
    ASSERT_EQ(out.touches.size(), 1u);
    EXPECT_EQ(out.touches[0].phase, plat::kTouchEnded);
    EXPECT_FALSE(m.pointerPressed());
    // The keyboard can press again at once.
    Output k = key(SDLK_SPACE, true);
    ASSERT_EQ(k.touches.size(), 1u);
    EXPECT_EQ(k.touches[0].phase, plat::kTouchBegan);
}

// The pointer press is shared and ends only when neither the key nor the pad holds it. The ended
// touch comes from keyUp itself, without a step.
TEST_F(Mapper, UnplugWhileTheKeyAlsoHoldsKeepsThePress) {
    key(SDLK_SPACE, true);
    button(SDL_GAMEPAD_BUTTON_SOUTH, true);
    step();
    pad.connected = false;
    step();
    EXPECT_TRUE(m.pointerPressed());  // the key still holds it
    key(SDLK_SPACE, false);
    EXPECT_FALSE(m.pointerPressed());
    ASSERT_EQ(finger(0).size(), 2u);
    EXPECT_EQ(finger(0)[1].phase, plat::kTouchEnded);
}

// The trigger reads 1.0 throughout. The disconnected step drops its held state, so reconnecting
// counts as a new press and zooms again.
TEST_F(Mapper, TriggerHeldAcrossUnplugPressesAgainAfterReplug) {
    pad.axes[SDL_GAMEPAD_AXIS_LEFT_TRIGGER] = 1.0f;
    EXPECT_FLOAT_EQ(step().pinch, -30);
    pad.connected = false;
    step();
    pad.connected = true;
    EXPECT_FLOAT_EQ(step().pinch, -30);  // a fresh press of a fresh controller
}

// [SECTION] Keys

TEST_F(Mapper, KeyAndPadShareTheTouch) {
    // Finger 0 shows only one began and one ended, although two sources pressed and released.
    key(SDLK_SPACE, true);
    EXPECT_TRUE(m.pointerPressed());
    button(SDL_GAMEPAD_BUTTON_SOUTH, true);
    step();
    key(SDLK_SPACE, false);
    EXPECT_TRUE(m.pointerPressed());  // the pad still holds it
    button(SDL_GAMEPAD_BUTTON_SOUTH, false);
    step();
    EXPECT_FALSE(m.pointerPressed());
    ASSERT_EQ(finger(0).size(), 2u);
    EXPECT_EQ(finger(0)[0].phase, plat::kTouchBegan);
    EXPECT_EQ(finger(0)[1].phase, plat::kTouchEnded);
}

TEST_F(Mapper, KeyHandlersReportWhatTheyKnow) {
    // out is never reset here, so pinch accumulates: +30, +30, then -30 leaves 30. The return
    // value says whether the key is bound, and keyUp returns true only for the touch key.
    Output out;
    EXPECT_TRUE(m.keyDown('q', Orient::Portrait, out));
    EXPECT_EQ(out.tilt, -1);
    EXPECT_TRUE(m.keyDown('e', Orient::Portrait, out));
    EXPECT_EQ(out.tilt, +1);
    EXPECT_TRUE(m.keyDown('=', Orient::Portrait, out));
    EXPECT_TRUE(m.keyDown('=', Orient::Portrait, out));
    EXPECT_TRUE(m.keyDown('-', Orient::Portrait, out));
    EXPECT_FLOAT_EQ(out.pinch, 30);
    EXPECT_FALSE(m.keyDown('z', Orient::Portrait, out));
    EXPECT_FALSE(m.keyUp('q', Orient::Portrait, out));   // only the touch key matters
    EXPECT_TRUE(m.keyUp(SDLK_SPACE, Orient::Portrait, out));
}

TEST_F(Mapper, OneKeyBoundToSeveralActionsFiresThemAll) {
    // Keys map from an action name to a key name. Binding Space to two more actions makes one
    // press fire all three, including its default touch.
    cfg.keyboard.keys["zoom_in"] = "Space";
    cfg.keyboard.keys["pause"] = "Space";
    reconfigure();
    Output out = key(SDLK_SPACE, true);
    EXPECT_TRUE(m.pointerPressed());
    EXPECT_FLOAT_EQ(out.pinch, 30);
    EXPECT_TRUE(out.pause);
}

// [SECTION] Key swipes and stick spin (finger 7)

TEST_F(Mapper, ThreeQuickSwipeKeysQueueTwo) {
    // Three presses with no update between them leave two swipes queued.
    key(SDLK_RIGHT, true);
    key(SDLK_RIGHT, true);
    key(SDLK_RIGHT, true);
    EXPECT_EQ(m.queuedSwipes(), 2u);
}

struct SwipeCase {
    Orient o;
    SDL_Keycode key;
    float sensitivity;
    float endX, endY;
};

class KeySwipe : public Mapper, public ::testing::WithParamInterface<SwipeCase> {};

// A swipe on finger 7 starts at the device centre, moves over five ticks and ends on the next one.
// Ten steps leave room for it to finish.
TEST_P(KeySwipe, RunsSixStepsFromTheCentre) {
    const SwipeCase& c = GetParam();
    cfg.gamepad.spin_sensitivity = c.sensitivity;
    reconfigure();
    key(c.key, true, c.o);
    for (int i = 0; i < 10; ++i) step(kTick, c.o);
    std::vector<TouchEvent> f = finger(7);
    ASSERT_EQ(f.size(), 7u);  // began, five moves, ended
    EXPECT_EQ(f[0].phase, plat::kTouchBegan);
    EXPECT_FLOAT_EQ(f[0].x, 160);
    EXPECT_FLOAT_EQ(f[0].y, 240);
    for (int i = 1; i < 6; ++i) EXPECT_EQ(f[i].phase, plat::kTouchMoved);
    EXPECT_EQ(f[6].phase, plat::kTouchEnded);
    EXPECT_NEAR(f[6].x, c.endX, 1e-3);
    EXPECT_NEAR(f[6].y, c.endY, 1e-3);
    EXPECT_FALSE(m.spinActive());
}

// At sensitivity 1 a swipe covers 60 points (220 - 160). 0.01 is raised to the 0.05 floor, giving
// 3 points (157). 5.0 gives 300 points down, 540, which is clamped to 479. Landscape right and
// Flipped left both go to device +y.
INSTANTIATE_TEST_SUITE_P(
    Table, KeySwipe,
    ::testing::Values(SwipeCase{Orient::Portrait, SDLK_RIGHT, 1.0f, 220, 240},
                      SwipeCase{Orient::Portrait, SDLK_UP, 1.0f, 160, 180},
                      SwipeCase{Orient::Landscape, SDLK_RIGHT, 1.0f, 160, 300},
                      SwipeCase{Orient::Flipped, SDLK_LEFT, 1.0f, 160, 300},
                      SwipeCase{Orient::Portrait, SDLK_LEFT, 0.01f, 157, 240},  // floor 0.05
                      SwipeCase{Orient::Portrait, SDLK_DOWN, 5.0f, 160, 479}));  // clamped

// The second swipe starts only after the first ends. The first ends at 220, and the left swipe
// begins again at the centre and ends at 100.
TEST_F(Mapper, QueuedSwipesRunOneAfterTheOther) {
    key(SDLK_RIGHT, true);
    key(SDLK_LEFT, true);
    for (int i = 0; i < 20; ++i) step();
    std::vector<TouchEvent> f = finger(7);
    ASSERT_EQ(f.size(), 14u);
    EXPECT_FLOAT_EQ(f[6].x, 220);
    EXPECT_EQ(f[7].phase, plat::kTouchBegan);
    EXPECT_FLOAT_EQ(f[13].x, 100);
    EXPECT_EQ(m.queuedSwipes(), 0u);
}

// Finger 0 and finger 7 exclude each other. The swipe stays queued while the pointer is pressed
// and begins on the first step after release; while it runs, a touch key press is refused.
TEST_F(Mapper, SwipeWaitsWhileFingerZeroIsBusy) {
    key(SDLK_SPACE, true);  // the pointer is pressed
    key(SDLK_RIGHT, true);
    for (int i = 0; i < 10; ++i) step();
    EXPECT_TRUE(finger(7).empty());
    key(SDLK_SPACE, false);
    step();
    ASSERT_EQ(finger(7).size(), 1u);
    EXPECT_EQ(finger(7)[0].phase, plat::kTouchBegan);
    // While the swipe runs the pointer cannot be pressed.
    key(SDLK_SPACE, true);
    EXPECT_FALSE(m.pointerPressed());
}

// 0.2 s would be 12 ticks, but one update runs no more than three, so a stalled frame catches up
// only in part.
TEST_F(Mapper, LongStallRunsAtMostThreeTicks) {
    pad.axes[SDL_GAMEPAD_AXIS_RIGHTX] = 1.0f;
    step(0.2);
    int moves = 0;
    for (const TouchEvent& t : finger(7)) moves += t.phase == plat::kTouchMoved;
    EXPECT_EQ(moves, 3);
}

// 120 passes at 1/240 s make 0.5 s, so about 30 ticks run. The tolerance of one allows for
// rounding in the summed clock.
TEST_F(Mapper, SixtyHertzTicksFollowTheClockNotThePasses) {
    pad.axes[SDL_GAMEPAD_AXIS_RIGHTX] = 1.0f;
    for (int i = 0; i < 120; ++i) step(1.0 / 240);  // half a second at 240 passes a second
    int moves = 0;
    for (const TouchEvent& t : finger(7)) moves += t.phase == plat::kTouchMoved;
    EXPECT_NEAR(moves, 30, 1);
}

struct FlingCase {
    int heldTicks;
    float endX;  // portrait, full right deflection, sensitivity 1
};

class StickSpin : public Mapper, public ::testing::WithParamInterface<FlingCase> {};

// Finger 7 gets one began, one move per held tick and one ended on the release step, hence
// heldTicks + 2 events.
TEST_P(StickSpin, ShortFlicksFling) {
    pad.axes[SDL_GAMEPAD_AXIS_RIGHTX] = 1.0f;
    for (int i = 0; i < GetParam().heldTicks; ++i) step();
    pad.axes[SDL_GAMEPAD_AXIS_RIGHTX] = 0.0f;
    step();
    std::vector<TouchEvent> f = finger(7);
    ASSERT_EQ(int(f.size()), GetParam().heldTicks + 2);
    EXPECT_EQ(f.front().phase, plat::kTouchBegan);
    EXPECT_EQ(f.back().phase, plat::kTouchEnded);
    EXPECT_NEAR(f.back().x, GetParam().endX, 1e-3);
    EXPECT_FLOAT_EQ(f.back().y, 240);
    EXPECT_FALSE(m.spinActive());
}

// 20 points a tick while held; a release within 16 ticks adds peak x 8.
INSTANTIATE_TEST_SUITE_P(Table, StickSpin,
                         ::testing::Values(FlingCase{10, 160 + 200 + 8},
                                           FlingCase{15, 160 + 300 + 8},
                                           FlingCase{16, 160 + 320},
                                           FlingCase{20, 160 + 400}));

// 30 ticks at 20 points a tick give 600, ending at 760, well past the 320-wide device, so spin
// positions are not clamped.
TEST_F(Mapper, SpinRunsPastTheScreenEdge) {
    pad.axes[SDL_GAMEPAD_AXIS_RIGHTX] = 1.0f;
    for (int i = 0; i < 30; ++i) step();
    EXPECT_NEAR(finger(7).back().x, 160 + 600, 1e-3);
}

// Five ticks of -0.5 spring-back start nothing, but three more do. The guard therefore lasts
// longer than 5 ticks and less than 8.
TEST_F(Mapper, ReboundRightAfterASpinDoesNotStartOne) {
    pad.axes[SDL_GAMEPAD_AXIS_RIGHTX] = 1.0f;
    for (int i = 0; i < 5; ++i) step();
    pad.axes[SDL_GAMEPAD_AXIS_RIGHTX] = 0.0f;
    step();  // ends
    size_t ended = finger(7).size();
    // The stick springs back past the centre to the left for a few ticks.
    pad.axes[SDL_GAMEPAD_AXIS_RIGHTX] = -0.5f;
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(finger(7).size(), ended);
    // Held on, it is a real spin to the left once the guard time has passed.
    for (int i = 0; i < 3; ++i) step();
    ASSERT_GT(finger(7).size(), ended);
    EXPECT_EQ(finger(7)[ended].phase, plat::kTouchBegan);
}

// A stick pushed the same way again, even off-axis at 0.8 and 0.3, begins at once: the began and a
// move both arrive in the first step.
TEST_F(Mapper, SameDirectionRightAfterASpinStartsAtOnce) {
    pad.axes[SDL_GAMEPAD_AXIS_RIGHTX] = 1.0f;
    for (int i = 0; i < 5; ++i) step();
    pad.axes[SDL_GAMEPAD_AXIS_RIGHTX] = 0.0f;
    step();
    size_t ended = finger(7).size();
    pad.axes[SDL_GAMEPAD_AXIS_RIGHTX] = 0.8f;
    pad.axes[SDL_GAMEPAD_AXIS_RIGHTY] = 0.3f;
    step();
    ASSERT_EQ(finger(7).size(), ended + 2);
    EXPECT_EQ(finger(7)[ended].phase, plat::kTouchBegan);
}

// Spin stays off while finger 0 is taken, and again while the spin setting is "off".
TEST_F(Mapper, SpinNeedsFingerZeroAndTheSetting) {
    pad.axes[SDL_GAMEPAD_AXIS_RIGHTX] = 1.0f;
    m.setFinger0Taken(true);
    for (int i = 0; i < 5; ++i) step();
    EXPECT_TRUE(finger(7).empty());
    m.setFinger0Taken(false);
    cfg.gamepad.spin = "off";
    reconfigure();
    for (int i = 0; i < 5; ++i) step();
    EXPECT_TRUE(finger(7).empty());
}

// Disconnecting ends a running spin with kTouchEnded on finger 7 in that same update.
TEST_F(Mapper, UnplugMidSpinEndsIt) {
    pad.axes[SDL_GAMEPAD_AXIS_RIGHTX] = 1.0f;
    for (int i = 0; i < 5; ++i) step();
    ASSERT_TRUE(m.spinActive());
    pad.connected = false;
    step();
    EXPECT_FALSE(m.spinActive());
    EXPECT_EQ(finger(7).back().phase, plat::kTouchEnded);
}

// step(0) registers the press without moving the pointer. A reconfigure with a new speed then
// keeps both the position and the press.
TEST_F(Mapper, ReconfigureKeepsTheRuntimeState) {
    pad.axes[SDL_GAMEPAD_AXIS_LEFTX] = 1.0f;
    step(0.1);
    button(SDL_GAMEPAD_BUTTON_SOUTH, true);
    step(0);
    float x = m.pointerX();
    cfg.gamepad.pointer_speed = 2.0f;
    reconfigure();
    EXPECT_FLOAT_EQ(m.pointerX(), x);
    EXPECT_TRUE(m.pointerPressed());
}

}  // namespace
