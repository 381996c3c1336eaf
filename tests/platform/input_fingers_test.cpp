// Synthetic pinches and the numbering of touch-screen fingers.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "platform/input/finger_ids.h"
#include "platform/input/pinch.h"

namespace {

using plat::TouchEvent;
using namespace plat::input;

struct PinchRun {
    std::vector<std::vector<TouchEvent>> passes;
};

// Runs passes until the pinch is over (or a limit), one touch list per pass.
PinchRun runPinch(float queue, int maxPasses = 20) {
    PinchState p;
    PinchRun r;
    for (int i = 0; i < maxPasses; ++i) {
        std::vector<TouchEvent> out;
        stepPinch(p, queue, false, out);
        if (out.empty()) break;
        r.passes.push_back(out);
    }
    return r;
}

struct PinchCase {
    float queue;
    float endHalf;
};

class Pinch : public ::testing::TestWithParam<PinchCase> {};

TEST_P(Pinch, BeginsSixMovesAndEnds) {
    PinchRun r = runPinch(GetParam().queue);
    ASSERT_EQ(r.passes.size(), 8u);
    for (const auto& pass : r.passes) {
        ASSERT_EQ(pass.size(), 2u);
        EXPECT_EQ(pass[0].id, 0);
        EXPECT_EQ(pass[1].id, 1);
        EXPECT_FLOAT_EQ(pass[0].y, 240);
        EXPECT_FLOAT_EQ(pass[1].y, 240);
        EXPECT_FLOAT_EQ(pass[0].x + pass[1].x, 320);  // centred on x 160
    }
    EXPECT_EQ(r.passes[0][0].phase, plat::kTouchBegan);
    EXPECT_FLOAT_EQ(r.passes[0][0].x, 100);
    EXPECT_FLOAT_EQ(r.passes[0][1].x, 220);
    const float e = GetParam().endHalf;
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(r.passes[i][0].phase, plat::kTouchMoved);
        EXPECT_NEAR(r.passes[i][1].x - 160, 60 + (e - 60) * i / 6.0f, 1e-3) << "pass " << i;
    }
    EXPECT_EQ(r.passes[7][0].phase, plat::kTouchEnded);
    EXPECT_EQ(r.passes[7][1].phase, plat::kTouchEnded);
    EXPECT_NEAR(r.passes[7][1].x - 160, e, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Table, Pinch,
                         ::testing::Values(PinchCase{60, 120},    // two wheel notches of 30
                                           PinchCase{180, 150},   // six notches: clamped
                                           PinchCase{-30, 30},
                                           PinchCase{-100, 10},   // clamped
                                           PinchCase{0.5f, 60.5f}));

TEST(PinchQueue, WaitsWhileFingerZeroIsBusyAndDuringAPinch) {
    PinchState p;
    float queue = 30;
    std::vector<TouchEvent> out;
    stepPinch(p, queue, true, out);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(p.active);
    EXPECT_FLOAT_EQ(queue, 30);

    stepPinch(p, queue, false, out);
    EXPECT_TRUE(p.active);
    EXPECT_FLOAT_EQ(queue, 0);
    queue = 60;  // more wheel input while it runs
    for (int i = 0; i < 7; ++i) stepPinch(p, queue, false, out);
    EXPECT_FALSE(p.active);
    EXPECT_FLOAT_EQ(queue, 60);  // kept for the next pinch
    out.clear();
    stepPinch(p, queue, false, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].phase, plat::kTouchBegan);
    EXPECT_FLOAT_EQ(p.endHalf, 120);
}

TEST(PinchQueue, NothingQueuedNothingHappens) {
    EXPECT_TRUE(runPinch(0).passes.empty());
    EXPECT_TRUE(runPinch(std::numeric_limits<float>::quiet_NaN()).passes.empty());
}

TEST(FingerIds, SkipReservedIdsAndStayStable) {
    FingerIds ids;
    std::vector<int32_t> got;
    for (uint64_t f = 0; f < 8; ++f) got.push_back(ids.acquire(1, f));
    EXPECT_EQ(got, (std::vector<int32_t>{2, 3, 4, 5, 6, 8, 10, 11}));
    for (uint64_t f = 0; f < 8; ++f) EXPECT_EQ(ids.find(1, f), got[f]);
    EXPECT_EQ(ids.acquire(1, 3), 5);  // a repeated "down" keeps its id
    EXPECT_EQ(ids.release(1, 1), 3);
    EXPECT_EQ(ids.find(1, 1), -1);
    EXPECT_EQ(ids.release(1, 1), -1);
    EXPECT_EQ(ids.acquire(1, 99), 3);  // the freed id is reused
    EXPECT_EQ(ids.find(1, 7), 11);     // others did not move
}

TEST(FingerIds, NeverCollide) {
    // SDL finger ids that meet under "2 + id mod 1000": 5 and 1005 would both
    // be 7 (the spin finger), 7 and 2007 both 9 (the scripted tap).
    FingerIds ids;
    std::set<int32_t> seen;
    const uint64_t sdlIds[] = {5, 1005, 7, 2007, 998, 0xFFFFFFFFFFFFFFFFull};
    for (uint64_t f : sdlIds) {
        int32_t id = ids.acquire(42, f);
        EXPECT_FALSE(FingerIds::reserved(id)) << id;
        EXPECT_GE(id, 2);
        EXPECT_TRUE(seen.insert(id).second) << "duplicate " << id;
    }
    // The same finger number on a second touch device is another finger.
    EXPECT_NE(ids.acquire(43, 5), ids.find(42, 5));
}

TEST(FingerIds, BoundedWhenUpEventsGetLost) {
    FingerIds ids;
    for (uint64_t f = 0; f < FingerIds::kMaxLive; ++f) EXPECT_GE(ids.acquire(1, f), 2);
    EXPECT_EQ(ids.acquire(1, 1000), -1);
    ids.release(1, 0);
    EXPECT_EQ(ids.acquire(1, 1000), 2);
}

}  // namespace
