// The meteor field: launch angles and colours, flight and impact, the field
// waiting for an idle meteor, damaged tables, and a restored launch timer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/data_tables.h"
#include "game/meteos.h"
#include "game_env.h"
#include "ios/ns_timer.h"
#include "log_capture.h"

namespace {

using gametest::GameTest;

class Meteors : public GameTest {
protected:
    // Runs the world one tick after the timers due by then, as the host does.
    void tick(CCore* core, CMeteos* field) {
        // Timers due by the end of this tick fire before either calc, so a launch timer that fires
        // now has already set launch to 1 by the time field->calc reads it.
        ios::runTimersUntil(ios::g_now + 1.0 / 30.0);
        core->calc();
        field->calc();
    }
};

// Each calc with launch at 1 (ready) sends out meteor i and sets launch to -1 (waiting). Advancing
// the clock one second fires the pending timer, which sets it back to 1. So the loop launches five
// meteors in order and records the angle each one got.
TEST_F(Meteors, FirstFourLaunchesAQuarterTurnApartThenAJump) {
    CCore* core = bareCore();
    refill(core);
    core->setLife(50);
    CMeteos* field = bareMeteos(core);
    std::vector<float> angles;
    for (int i = 0; i < 5; ++i) {
        field->calc();
        ASSERT_EQ(field->launch, -1) << i;
        angles.push_back(field->meteo[i]->radian());
        // Exactly one interval is needed for the timer to fire. The assertion that follows proves
        // the launch was re-armed by the timer and not by calc.
        ios::runTimersUntil(ios::g_now + 1.0);  // golden interval 1.0 s
        ASSERT_EQ(field->launch, 1);
    }
    const float deg = 3.14159265f / 180;
    EXPECT_NEAR(angles[0], 315 * deg, 1e-5);
    EXPECT_NEAR(angles[1], 45 * deg, 1e-5);
    EXPECT_NEAR(angles[2], 135 * deg, 1e-5);
    EXPECT_NEAR(angles[3], 225 * deg, 1e-5);
    // The fifth angle is not pinned to a value. It only has to differ from the fourth by 30 to 329
    // degrees. A type of at most 1 means each meteor got one of two colours.
    const float jump = angles[4] - angles[3];
    EXPECT_GE(jump, 30 * deg - 1e-5);
    EXPECT_LE(jump, 329 * deg + 1e-5);
    for (int i = 0; i < 5; ++i) EXPECT_LE(field->meteo[i]->type(), 1u);
}

// The counter t starts at 1 on the tick after launch. At t == 104 the meteor has not yet been
// judged, and the check expects a distance of 0.84 there. The 105th calc moves it out of kFlying,
// which ends the loop with t == 105. The cap of 200 only stops a runaway loop. Whatever the
// verdict, exactly one matching hit sound must play, and a miss plays at volume 0.5.
TEST_F(Meteors, AFlightOfThreeSecondsTouchesAtTheHundredAndFifthTick) {
    CCore* core = bareCore();
    refill(core);
    core->setLife(50);
    CMeteos* field = bareMeteos(core);
    field->calc();  // the launch tick
    CMeteoOne* m = field->meteo[0];
    ASSERT_EQ(m->stat(), CMeteoOne::kFlying);
    EXPECT_FLOAT_EQ(m->spd(), 0.02f);
    int t = 1;
    while (m->stat() == CMeteoOne::kFlying && t < 200) {
        if (t == 104) {
            EXPECT_NEAR(VECMag(m->pos_.data()), 0.84f, 1e-4) << "where the 105th tick judges it";
        }
        core->calc();
        m->calc();
        ++t;
    }
    EXPECT_EQ(t, 105);
    EXPECT_TRUE(m->stat() == CMeteoOne::kCaught || m->stat() == CMeteoOne::kMissed);
    EXPECT_EQ(listen->count(m->stat() == CMeteoOne::kCaught ? sound::kOkHit : sound::kNgHit), 1);
    if (m->stat() == CMeteoOne::kMissed) {
        EXPECT_FLOAT_EQ(listen->volumes.back(), 0.5f);
    }
}

// Each meteor is made busy in two ways: shattered with a fade still running, and with a live
// shard. None can be reused. The unchanged draw count shows calc draws no angle or colour when
// nothing is idle. launch stays 1, so the launch waits instead of being spent.
TEST_F(Meteors, LaunchesWaitWhileEveryMeteorIsBusy) {
    CCore* core = bareCore();
    refill(core);
    CMeteos* field = bareMeteos(core);
    for (auto* m : field->meteo) {
        m->setStat(CMeteoOne::kShattered);
        m->fade = 1;
        m->debris[0]->setStat(1);
        m->debris[0]->life = 100;
    }
    const long before = drawsSinceSeed();
    field->calc();
    EXPECT_EQ(field->launch, 1);
    EXPECT_EQ(drawsSinceSeed(), before) << "no angle or colour drawn";
    // Freeing only meteor 5 shows that the next calc picks any idle slot, not just slot 0.
    field->meteo[5]->setStat(CMeteoOne::kIdle);
    field->calc();
    EXPECT_EQ(field->launch, -1);
    EXPECT_EQ(field->meteo[5]->stat(), CMeteoOne::kFlying);
}

// Life 101 followed by core->calc triggers a level-up. The field's next calc must shatter the
// meteor in flight with no sound and no change to score 1.
TEST_F(Meteors, LevelUpShattersMeteorsInFlightSilently) {
    CCore* core = bareCore();
    refill(core);
    CMeteos* field = bareMeteos(core);
    field->calc();
    core->setLife(101);
    core->calc();
    ASSERT_TRUE(core->isLevelUp());
    const int32_t score = core->getScore(1);
    const size_t sounds = listen->played.size();
    field->calc();
    EXPECT_EQ(field->meteo[0]->stat(), CMeteoOne::kShattered);
    EXPECT_EQ(listen->played.size(), sounds);
    EXPECT_EQ(core->getScore(1), score);
    // It goes idle once the flash has faded and every shard has expired.
    int t = 0;
    while (field->meteo[0]->stat() != CMeteoOne::kIdle && t < 200) {
        field->meteo[0]->calc();
        ++t;
    }
    // Fading and shard expiry together take at least 24 calcs. The upper bound catches a meteor
    // that never returns to idle.
    EXPECT_GE(t, 24);
    EXPECT_LT(t, 200);
}

// Life 95 is set before the catch, and the assertion checks that no ripple starts. A position of
// (0.5, 0.5, 0) with size 0.2 puts the meteor touching the ball, so this single calc catches it.
TEST_F(Meteors, ACatchAboveFullLifeStartsNoRippleAndGoesIdleOnceShrunk) {
    CCore* core = bareCore();
    refill(core);
    core->setLife(95);
    CMeteos* field = bareMeteos(core);
    CMeteoOne* m = field->meteo[0];
    m->setStat(CMeteoOne::kFlying);
    m->setType(1);
    m->pos_ = {0.5f, 0.5f, 0};  // red over the red upper right, touching
    m->size = 0.2f;
    m->calc();
    ASSERT_EQ(m->stat(), CMeteoOne::kCaught);
    EXPECT_EQ(m->ripple->progress, 0.0f);
    int t = 1;
    while (m->stat() != CMeteoOne::kIdle && t < 100) {
        m->calc();
        ++t;
    }
    // The catching calc leaves t at 1. After 13 shrinks the size is 0.005, still above zero. The
    // 14th takes it to -0.01 and the meteor goes idle, so the loop ends with t = 1 + 14 = 15.
    EXPECT_EQ(t, 15);  // 0.2 shrinks by 0.015 a tick
}

// One damaged row of the meteor parameters: interval is written at index 2 and flight at index 3.
struct BadTable {
    const char* what;
    float interval;
    float flight;
};

// Each case overwrites the shared table and then builds a fresh core and field. Five calls to calc
// must launch nothing and leave launch at 1. The unusable-table message must appear once in total,
// not once per calc.
TEST_F(Meteors, DamagedTablesLaunchNothingAndLogOnce) {
    const float inf = INFINITY;
    const BadTable cases[] = {
        {"zero flight", 1, 0}, {"NaN flight", 1, NAN}, {"infinite flight", 1, inf},
        {"negative interval", -1, 3}, {"zero interval", 0, 3}, {"NaN interval", NAN, 3},
    };
    for (const auto& c : cases) {
        float* params = tables::f32(tables::kMeteoParams);
        params[2] = c.interval;
        params[3] = c.flight;
        CCore* core = bareCore();
        refill(core);
        CMeteos* field = bareMeteos(core);
        ovtest::LogCapture log;
        for (int i = 0; i < 5; ++i) field->calc();
        EXPECT_EQ(field->launch, 1) << c.what;
        for (auto* m : field->meteo) EXPECT_EQ(m->stat(), CMeteoOne::kIdle) << c.what;
        EXPECT_EQ(log.count("meteor table for level 1 is unusable"), 1) << c.what;
    }
}

// The saved record holds launch -1 (waiting) and meteor 0 in state 1 (flying). The clock has not
// moved since the first calc, so checking at 0.99 and then 1.0 brackets one interval after the
// restore.
TEST_F(Meteors, TheNextLaunchComesOneIntervalAfterARestore) {
    CCore* core = bareCore();
    refill(core);
    CMeteos* field = bareMeteos(core);
    field->calc();
    MeteosSaveInfo info{};
    field->gatherSaveInfo(&info);
    EXPECT_EQ(info.launch, -1);
    EXPECT_EQ(info.meteo[0].stat, 1u);

    CMeteos* resumed = bareMeteos(core);
    resumed->restoreSaveInfo(&info);
    EXPECT_EQ(resumed->launch, -1);
    EXPECT_EQ(resumed->meteo[0]->stat(), CMeteoOne::kFlying);
    EXPECT_EQ(resumed->meteo[0]->pos_.x, field->meteo[0]->pos_.x);
    EXPECT_EQ(resumed->meteo[1]->stat(), CMeteoOne::kIdle);
    ios::runTimersUntil(0.99);
    EXPECT_EQ(resumed->launch, -1);
    ios::runTimersUntil(1.0);
    EXPECT_EQ(resumed->launch, 1);
}

TEST_F(Meteors, EveryLaunchWordOfARestoredRunLeadsToALaunch) {
    // Only "ready" and "waiting" are ever saved; any other word must not leave
    // the run without meteors (and be saved again, stuck, at every exit).
    for (int32_t word : {1, -1, 0, 7, INT32_MIN}) {
        CCore* core = bareCore();
        refill(core);
        core->setLife(50);
        MeteosSaveInfo info{};
        // Every meteor is restored idle, so any meteor found flying afterwards was launched after
        // the restore.
        info.launch = word;
        for (auto& m : info.meteo) m.stat = CMeteoOne::kIdle;
        CMeteos* field = bareMeteos(core);
        field->restoreSaveInfo(&info);
        int launched = 0;
        // Ticks run through tick() so that timers fire as in play. The loop stops at the first
        // meteor seen flying.
        for (int t = 0; t < 45 && launched == 0; ++t) {  // 1.5 s: one golden interval and a half
            tick(core, field);
            for (auto* m : field->meteo) launched += m->stat() == CMeteoOne::kFlying;
        }
        EXPECT_GT(launched, 0) << "launch word " << word;
    }
}

TEST_F(Meteors, ALaunchCounterAtTheInt32LimitIsBoundedWhenRead) {
    CCore* core = bareCore();
    refill(core);
    core->setLife(50);
    // INT32_MAX covers the case where a plain increment on launch would overflow int32. Negative
    // values check the lower bound. The count must stay within 0 to 3 both right after the restore
    // and after a launch.
    for (int32_t saved : {INT32_MAX, INT32_MIN, -3, 5}) {
        MeteosSaveInfo info{};
        info.launch = 1;
        info.count = saved;
        for (auto& m : info.meteo) m.stat = CMeteoOne::kIdle;
        CMeteos* field = bareMeteos(core);
        field->restoreSaveInfo(&info);
        EXPECT_GE(field->count, 0) << saved;
        EXPECT_LE(field->count, 3) << saved;
        field->calc();  // a launch counts up
        EXPECT_GE(field->count, 0) << saved;
        EXPECT_LE(field->count, 3) << saved;
    }
}

TEST_F(Meteors, FiredLaunchTimersAreFreed) {
    // With infinite life the core never dies, so the field keeps launching for the full minute.
    setEnh([] {
        ov::EnhancementsCfg e;
        e.infinite_life = true;
        return e;
    }());
    CCore* core = bareCore();
    refill(core);
    CMeteos* field = bareMeteos(core);
    int launches = 0;
    for (int t = 0; t < 30 * 60; ++t) {  // a minute of play
        bool flying[CMeteos::kMeteors];
        // The states are taken before the tick so that only a change into kFlying counts as a
        // launch. A meteor still flying from an earlier tick is not counted again.
        for (int k = 0; k < CMeteos::kMeteors; ++k) flying[k] = field->meteo[k]->stat() == CMeteoOne::kFlying;
        tick(core, field);
        for (int k = 0; k < CMeteos::kMeteors; ++k) launches += !flying[k] && field->meteo[k]->stat() == CMeteoOne::kFlying;
        // The field holds at most its one pending timer, and the run loop
        // lists nothing else: fired timers are gone.
        ASSERT_LE(ios::g_timers.size(), 1u) << "tick " << t;
        // When a timer is pending, it must be the single entry in the run loop's list.
        if (field->timer) {
            ASSERT_EQ(ios::g_timers.front(), field->timer);
        }
    }
    EXPECT_GT(launches, 30);
}

// The pending timer is kept before death. The field's calc after death sets launch to 0 and must
// mark that same timer as no longer valid.
TEST_F(Meteors, DeathStopsTheFieldAndInvalidatesItsTimer) {
    CCore* core = bareCore();
    refill(core);
    CMeteos* field = bareMeteos(core);
    field->calc();
    ASSERT_EQ(field->launch, -1);
    NSTimer* pending = field->timer;
    core->setLife(-1);
    core->calc();
    field->calc();
    EXPECT_EQ(field->launch, 0);
    EXPECT_FALSE(pending->valid);
}

// Meteors 0 and 1 share radian 0.5, and meteor 1 is nearer (2 against 4), so meteor 0's cursor is
// hidden. Meteor 3 at distance 1 would hide meteor 1, but it is caught, not flying. Meteor 2 sits
// alone at 0.6.
TEST_F(Meteors, TwoMeteorsOnOneAngleShowTheNearerOnesCursor) {
    CCore* core = bareCore();
    CMeteos* field = bareMeteos(core);
    auto fly = [&](int k, float radian, float dist) {
        field->meteo[k]->setStat(CMeteoOne::kFlying);
        field->meteo[k]->setRadian(radian);
        field->meteo[k]->setDist(dist);
    };
    fly(0, 0.5f, 4.0f);
    fly(1, 0.5f, 2.0f);
    fly(2, 0.6f, 1.0f);
    fly(3, 0.5f, 1.0f);
    field->meteo[3]->setStat(CMeteoOne::kCaught);  // only meteors in flight hide others
    EXPECT_TRUE(cursorHidden(field->meteo, CMeteos::kMeteors, 0));
    EXPECT_FALSE(cursorHidden(field->meteo, CMeteos::kMeteors, 1));
    EXPECT_FALSE(cursorHidden(field->meteo, CMeteos::kMeteors, 2)) << "another angle";
}

// The test runs a launch plus seven ticks, then gathers, restores into a second field and gathers
// again. The two records must be identical byte for byte.
TEST_F(Meteors, SaveRecordRoundTrip) {
    CCore* core = bareCore();
    refill(core);
    CMeteos* field = bareMeteos(core);
    field->calc();
    for (int i = 0; i < 7; ++i) {
        core->calc();
        field->calc();
    }
    MeteosSaveInfo a{}, b{};
    field->gatherSaveInfo(&a);
    CMeteos* other = bareMeteos(core);
    other->restoreSaveInfo(&a);
    other->gatherSaveInfo(&b);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

}  // namespace
