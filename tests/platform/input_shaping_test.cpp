// Stick dead zones, direction turns, controller motion and rumble levels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/events.h"
#include "platform/input/motion.h"
#include "platform/input/shaping.h"

namespace {

using plat::Orient;
using namespace plat::input;

struct ShapeCase {
    float m, inner, outer;
    bool quadratic;
    float want;
};

class DeadZone : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(DeadZone, Shapes) {
    const ShapeCase& c = GetParam();
    EXPECT_NEAR(shapeMagnitude(c.m, c.inner, c.outer, c.quadratic), c.want, 1e-5)
        << "m " << c.m << " inner " << c.inner << " outer " << c.outer;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeadZone,
    ::testing::Values(
        ShapeCase{0.55f, 0.15f, 0.95f, false, 0.5f},
        ShapeCase{0.10f, 0.15f, 0.95f, false, 0.0f},
        ShapeCase{0.15f, 0.15f, 0.95f, false, 0.0f},  // on the inner edge: still nothing
        ShapeCase{0.96f, 0.15f, 0.95f, false, 1.0f},
        ShapeCase{1.30f, 0.15f, 0.95f, false, 1.0f},  // a diagonal past the rim
        ShapeCase{0.55f, 0.15f, 0.95f, true, 0.25f},
        // inner 0.95 counts as 0.9, and the outer edge moves out to 0.95
        ShapeCase{0.92f, 0.95f, 0.95f, false, 0.4f},
        ShapeCase{0.90f, 0.95f, 0.95f, false, 0.0f},
        // an outer edge inside the inner one is pushed to inner + 0.05
        ShapeCase{0.525f, 0.5f, 0.3f, false, 0.5f},
        // an outer edge past 1 still reaches full travel at 1
        ShapeCase{1.0f, 0.0f, 2.0f, false, 1.0f},
        ShapeCase{0.5f, -1.0f, 1.0f, false, 0.5f},
        ShapeCase{std::numeric_limits<float>::quiet_NaN(), 0.15f, 0.95f, false, 0.0f}));

TEST(StickShape, KeepsTheDirection) {
    float ox, oy;
    const float c = std::sqrt(0.5f);
    shapeStick(0.55f * c, -0.55f * c, 0.15f, 0.95f, false, ox, oy);
    EXPECT_NEAR(ox, 0.5f * c, 1e-5);
    EXPECT_NEAR(oy, -0.5f * c, 1e-5);
    shapeStick(0.0f, 0.0f, 0.0f, 0.95f, false, ox, oy);
    EXPECT_EQ(ox, 0.0f);
    EXPECT_EQ(oy, 0.0f);
    shapeStick(0.1f, 0.05f, 0.15f, 0.95f, false, ox, oy);
    EXPECT_EQ(ox, 0.0f);
    EXPECT_EQ(oy, 0.0f);
}

struct TurnCase {
    Orient o;
    float sx, sy, dx, dy;
};

class ScreenTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(ScreenTurn, ToDeviceAndBack) {
    const TurnCase& c = GetParam();
    float dx, dy, sx, sy;
    screenToDevice(c.o, c.sx, c.sy, dx, dy);
    EXPECT_FLOAT_EQ(dx, c.dx);
    EXPECT_FLOAT_EQ(dy, c.dy);
    deviceToScreen(c.o, dx, dy, sx, sy);
    EXPECT_FLOAT_EQ(sx, c.sx);
    EXPECT_FLOAT_EQ(sy, c.sy);
}

// "Right on the screen" is device +x in portrait, device +y in landscape (the
// phone lies on its side, home button right) and device -y when flipped.
INSTANTIATE_TEST_SUITE_P(Table, ScreenTurn,
                         ::testing::Values(TurnCase{Orient::Portrait, 1, 0, 1, 0},
                                           TurnCase{Orient::Portrait, 0, -1, 0, -1},
                                           TurnCase{Orient::Landscape, 1, 0, 0, 1},
                                           TurnCase{Orient::Landscape, 0, -1, 1, 0},
                                           TurnCase{Orient::Flipped, 1, 0, 0, -1},
                                           TurnCase{Orient::Flipped, 0, -1, -1, 0},
                                           TurnCase{Orient::Landscape, 3, 4, -4, 3}));

struct AccelCase {
    float a[3];
    Orient o;
    float sensitivity;
    float want[3];
};

class PadAccel : public ::testing::TestWithParam<AccelCase> {};

TEST_P(PadAccel, BecomesPhoneGravity) {
    const AccelCase& c = GetParam();
    float out[3];
    padAccelToPhone(c.a, c.o, c.sensitivity, out);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.want[i], 1e-4) << "component " << i;
}

// Expected values worked out by hand from the rotation (angle of the gravity
// in the controller's x-y plane, a quarter turn on, scaled, then turned by the
// orientation's offset).
INSTANTIATE_TEST_SUITE_P(
    Table, PadAccel,
    ::testing::Values(
        // Held upright: gravity straight down the controller, the phone held the same way.
        AccelCase{{0, 9.80665f, 0}, Orient::Portrait, 1, {0, -1, 0}},
        AccelCase{{0, 9.80665f, 0}, Orient::Flipped, 1, {0.9950042f, -0.0998334f, 0}},
        AccelCase{{0, 9.80665f, 0}, Orient::Landscape, 1, {-0.9950042f, -0.0998333f, 0}},
        AccelCase{{-9.80665f, 0, 0}, Orient::Landscape, 1, {0.0998333f, -0.9950042f, 0}},
        // Lying flat: all of gravity on z.
        AccelCase{{0, 0, 9.80665f}, Orient::Portrait, 1, {0, 0, -1}},
        // Half sensitivity halves the tilt angle.
        AccelCase{{-9.80665f, 0, 0}, Orient::Portrait, 0.5f, {0.7071068f, -0.7071068f, 0}},
        // Angles past half a turn wrap to negative before scaling.
        AccelCase{{9.80665f, -0.0980665f, 0}, Orient::Portrait, 1.5f, {-0.6964562f, 0.717669f, 0}}));

TEST(AccelFilter, FirstReadingThenLowPass) {
    AccelFilter f;
    EXPECT_FALSE(f.valid);
    const float a[3] = {1, -2, 0.5f};
    f.add(a, 0.0);  // the first reading counts whatever the time step
    EXPECT_TRUE(f.valid);
    EXPECT_FLOAT_EQ(f.value[0], 1);
    EXPECT_FLOAT_EQ(f.value[1], -2);
    EXPECT_FLOAT_EQ(f.value[2], 0.5f);

    const float b[3] = {0, 0, 0};
    f.add(b, 0.0);  // no time passed: no change
    EXPECT_FLOAT_EQ(f.value[0], 1);
    f.add(b, 0.15);  // one time constant: 1/e of the step is left
    EXPECT_NEAR(f.value[0], std::exp(-1.0), 1e-6);
    EXPECT_NEAR(f.value[1], -2 * std::exp(-1.0), 1e-6);

    f.reset();
    EXPECT_FALSE(f.valid);
    f.add(a, 0.05);
    EXPECT_FLOAT_EQ(f.value[1], -2);
}

// A hand-edited motion_sensitivity at the float limit makes the converted
// reading NaN; the filter must keep its last good value instead of passing NaN
// gravity to the game for the rest of the run.
TEST(AccelFilter, ReadingsThatAreNotFiniteAreIgnored) {
    const float tilted[3] = {9.5f, 2.0f, 0};  // an angle above 1 rad: times FLT_MAX overflows
    float phone[3];
    padAccelToPhone(tilted, Orient::Landscape, std::numeric_limits<float>::max(), phone);
    ASSERT_FALSE(std::isfinite(phone[0]) && std::isfinite(phone[1]));

    AccelFilter f;
    f.add(phone, 0.1);
    EXPECT_FALSE(f.valid);
    const float good[3] = {0.5f, -0.5f, 0};
    f.add(good, 0.1);
    ASSERT_TRUE(f.valid);
    const float inf = std::numeric_limits<float>::infinity();
    const float bad[][3] = {{inf, 0, 0}, {0, -inf, 0}, {0, 0, std::nanf("")}};
    for (const auto& b : bad) {
        f.add(b, 0.1);
        EXPECT_FLOAT_EQ(f.value[0], 0.5f);
        EXPECT_FLOAT_EQ(f.value[1], -0.5f);
        EXPECT_FLOAT_EQ(f.value[2], 0);
    }
}

struct RumbleCase {
    float strength, k;
    int want;
};

class Rumble : public ::testing::TestWithParam<RumbleCase> {};

TEST_P(Rumble, MotorLevel) {
    EXPECT_EQ(int(rumbleLevel(GetParam().strength, GetParam().k)), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Rumble,
    ::testing::Values(RumbleCase{1.0f, 0.5f, 32768},   // 32767.5 rounds away from zero
                      RumbleCase{0.6f, 0.5f, 19661},   // 19660.5
                      RumbleCase{1.0f, 1.0f, 65535},
                      RumbleCase{3.0f, 1.0f, 65535},
                      RumbleCase{-1.0f, 1.0f, 0},
                      RumbleCase{0.0f, 1.0f, 0},
                      RumbleCase{std::numeric_limits<float>::infinity(), 0.5f, 0},
                      RumbleCase{std::numeric_limits<float>::quiet_NaN(), 0.5f, 0}));

struct StepCase {
    double now, previous, want;
};

class PumpStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(PumpStep, TimeStep) {
    EXPECT_DOUBLE_EQ(plat::pumpTimeStep(GetParam().now, GetParam().previous), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Table, PumpStep,
                         ::testing::Values(StepCase{5.0, 0.0, 0.0},    // first pump
                                           StepCase{5.0, 4.75, 0.1},
                                           StepCase{5.0, 4.96875, 0.03125},
                                           StepCase{7.0, 5.0, 0.1},    // a 2 s stall
                                           StepCase{4.0, 5.0, 0.0},    // clock went back
                                           StepCase{5.0, 5.0, 0.0}));

}  // namespace
