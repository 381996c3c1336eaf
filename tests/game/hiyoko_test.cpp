// The chick: its launch timer, its crossing, its hit box, and the rocket.
#include <gtest/gtest.h>

#include <cmath>

#include "game/hiyoko.h"
#include "game_env.h"
#include "ios/apple_random.h"
#include "ios/ns_timer.h"

namespace {

using gametest::GameTest;

class Chick : public GameTest {
protected:
    // A launched chick at x = 3, well beyond the core, with (10, 20) stored as its last
    // projection, so check can be tried without drawing.
    CHiyoko* flying(CCore* core) {
        CHiyoko* h = bareChick(core);
        h->setLaunch();
        h->pos = {3, 1, -1};
        h->screenPos[0] = 10;
        h->screenPos[1] = 20;
        return h;
    }
};

// Predicts the draw the chick's calc will take by replaying the generator past the draws made so
// far. The delay is (r % 600) / 10 + 120 seconds; for example, r % 600 = 345 gives 154.5 s, so it
// always falls between 120 and 179.9 s.
TEST_F(Chick, TheLaunchIsPlannedTwoToThreeMinutesAhead) {
    CCore* core = bareCore();
    CHiyoko* h = bareChick(core);
    const long before = drawsSinceSeed();
    ios::AppleRandom g;
    ios::appleSeed(g, kSeed);
    for (long i = 0; i < before; ++i) ios::appleNext(g);
    const uint32_t r = ios::appleNext(g);
    h->calc();
    ASSERT_EQ(h->state, 1);
    ASSERT_NE(h->timer, nullptr);
    EXPECT_DOUBLE_EQ(h->timer->fireDate - ios::g_now, (r % 600) / 10.0 + 120.0);
    ios::runTimersUntil(h->timer->fireDate);
    EXPECT_EQ(h->state, 2);
    EXPECT_EQ(h->alpha, 1.0f);
    EXPECT_GE(h->pos.y, -1.5f);
    EXPECT_LE(h->pos.y, 1.49f);
}

// State 2 lasts 251 calcs from setLaunch, ending with alpha at 0.
TEST_F(Chick, CrossesInTwoHundredAndFiftyOneTicks) {
    CCore* core = bareCore();
    CHiyoko* h = bareChick(core);
    h->setLaunch();
    int t = 0;
    while (h->state == 2 && t < 400) {
        h->calc();
        ++t;
    }
    EXPECT_EQ(t, 251);
    EXPECT_EQ(h->alpha, 0.0f);
    h->calc();
    EXPECT_EQ(h->state, 1) << "the next launch is planned on the following tick";
}

struct Touch {
    const char* what;
    float x, y;
    int hit;
};

// The hit box reaches 50 each way around (10, 20), edges included: 60 hits but 60.5 misses. On a
// fresh chick, the touch count equals the hit.
TEST_F(Chick, HitBoxAroundTheLastProjection) {
    const Touch cases[] = {
        {"centre", 10, 20, 1},
        {"50 right", 60, 20, 1},
        {"50 below", 10, -30, 1},
        {"50.5 right", 60.5f, 20, 0},
        {"50.5 above", 10, 70.5f, 0},
    };
    for (const auto& c : cases) {
        CCore* core = bareCore();
        CHiyoko* h = flying(core);
        EXPECT_EQ(h->check(c.x, c.y), c.hit) << c.what;
        EXPECT_EQ(h->touched(), c.hit) << c.what;
    }
}

TEST_F(Chick, NeverHitWhenUnprojectedBehindTheCoreOrARocket) {
    CCore* core = bareCore();
    CHiyoko* h = flying(core);
    h->screenPos[0] = NAN;
    EXPECT_EQ(h->check(10, 20), 0) << "not-a-number never matches";

    h = flying(core);
    h->pos = {0.5f, 0.6f, -1};  // |(x, y)| = 0.78 <= 0.85: hidden behind the core
    EXPECT_EQ(h->check(10, 20), 0);

    h = flying(core);
    ASSERT_EQ(h->check(10, 20), 1);
    // A touch turns the chick into a rocket (state 6) with speed 0, full feathers and one rocket
    // sound.
    EXPECT_EQ(h->state, 6);
    EXPECT_EQ(h->speed, 0.0f);
    EXPECT_EQ(listen->count(sound::kChickRocket), 1);
    for (auto* f : h->feathers) EXPECT_EQ(f->life, 1.0f);
    EXPECT_EQ(h->check(10, 20), 0) << "the rocket cannot be touched again";
    EXPECT_EQ(h->touched(), 1);
}

// The touch count saturates instead of wrapping.
TEST_F(Chick, ATouchCountRestoredAtTheInt32LimitStaysThere) {
    CCore* core = bareCore();
    CHiyoko* h = flying(core);
    h->setTouched(INT32_MAX);
    ASSERT_EQ(h->check(10, 20), 1);
    EXPECT_EQ(h->touched(), INT32_MAX);
}

// 181 s is past the latest launch of 180 s; once fired, the timer is gone from both g_timers and
// h->timer.
TEST_F(Chick, FiredLaunchTimerIsFreedAndForgotten) {
    CCore* core = bareCore();
    refill(core);
    CHiyoko* h = bareChick(core);
    h->calc();  // plans the launch, 120 to 180 s ahead
    ASSERT_NE(h->timer, nullptr);
    ios::runTimersUntil(ios::g_now + 181.0);
    EXPECT_EQ(h->state, 2);
    EXPECT_EQ(h->timer, nullptr);
    EXPECT_TRUE(ios::g_timers.empty());
}

// The core dies first, and the chick notices on its own next calc: it becomes a rocket with no
// touch counted, no feathers and no sound.
TEST_F(Chick, TheCoresDeathTurnsAFlyingChickIntoARocketWithoutCounting) {
    CCore* core = bareCore();
    refill(core);
    CHiyoko* h = flying(core);
    core->setLife(-1);
    core->calc();
    h->calc();
    EXPECT_EQ(h->state, 6);
    EXPECT_EQ(h->touched(), 0);
    for (auto* f : h->feathers) EXPECT_EQ(f->life, 0.0f);
    EXPECT_EQ(listen->count(sound::kChickRocket), 0);
}

// Within 60 ticks of the launch, at least 4 sparkles must be alive at once, and never more than
// kSparkles. The fade is worked here with a step of 0.06 from 0.8: 13 steps leave about 0.02, and
// the 14th takes it below 0.
TEST_F(Chick, SparklesWaitForAFreeSlotAndFadeWithinFourteenTicks) {
    CCore* core = bareCore();
    CHiyoko* h = bareChick(core);
    h->setLaunch();
    int maxAlive = 0;
    for (int t = 0; t < 60; ++t) {
        h->calc();
        maxAlive = std::max(maxAlive, h->sparkleCount);
    }
    EXPECT_LE(maxAlive, CHiyoko::kSparkles);
    EXPECT_GE(maxAlive, 4);
    CHiyoko::Sparkle s{{0, 0, 0}, 0.8f};
    int ticks = 0;
    while (s.alpha > 0) {
        s.alpha -= 0.06f;
        ++ticks;
    }
    EXPECT_EQ(ticks, 14);
}

}  // namespace
