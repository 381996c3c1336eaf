// The core's rules: refill, spin channels, judgement by quadrant, catches and
// misses, level-up, death and its random draws, and the launcher's idle core.
#include <gtest/gtest.h>

#include <cmath>

#include "game/core.h"
#include "game/data_tables.h"
#include "game/game_globals.h"
#include "game_env.h"

namespace {

using gametest::GameTest;

// Each test gets GameTest's seeded generator, listening sfx and default settings, and every core
// made by bareCore is released in TearDown.
class CoreRules : public GameTest {};

// Starts from a core straight after initParam, so the gauge begins empty. Tick 24 must still be
// inactive, which pins the change to active to tick 25, the same tick as the third life-up; the
// gauge then ends at 30.
TEST_F(CoreRules, RefillTakesTwentyFiveTicksWithThreeLifeUps) {
    CCore* core = bareCore();
    std::vector<int> lifeUpTicks;
    for (int tick = 1; tick <= 30; ++tick) {
        const size_t before = listen->played.size();
        core->calc();
        // Only the last effect started in a tick is compared, so a life-up followed by another
        // effect in the same tick would not be recorded.
        if (listen->played.size() > before && listen->played.back() == sound::kLifeUp) lifeUpTicks.push_back(tick);
        if (tick == 24) {
            EXPECT_FALSE(core->isActive());
        }
    }
    EXPECT_EQ(lifeUpTicks, (std::vector<int>{9, 17, 25}));
    EXPECT_EQ(core->stat(), CCore::kActive);
    EXPECT_FLOAT_EQ(core->life(), 30.0f);
}

// setRot(channel, speed, damping) as the expectations show it: a speed of 20 is held to 12, a
// speed of -1 leaves the previous 5, and a damping of -1 leaves the previous 0.5.
TEST_F(CoreRules, SetRotCapsSpeedAndKeepsNegativeValues) {
    CCore* core = bareCore();
    core->setRot(0, 20, 0.99f);
    EXPECT_FLOAT_EQ(core->rot[0][0], 12.0f);
    EXPECT_FLOAT_EQ(core->rot[0][1], 0.99f);
    core->setRot(1, 5, 0.9f);
    core->setRot(1, -1, 0.5f);
    EXPECT_FLOAT_EQ(core->rot[1][0], 5.0f);
    EXPECT_FLOAT_EQ(core->rot[1][1], 0.5f);
    core->setRot(1, 3, -1);
    EXPECT_FLOAT_EQ(core->rot[1][0], 3.0f);
    EXPECT_FLOAT_EQ(core->rot[1][1], 0.5f);
    // spinSpeed reads back the capped speed, not the 20 that was asked for.
    EXPECT_FLOAT_EQ(core->spinSpeed(0), 12.0f);
}

// The quadrant cases below rely on this start: pole 0 on +x, pole 1 on -x, pole 2 on -y, pole 3 on
// +y, each to within 1e-6.
TEST_F(CoreRules, TurnedPolesStartOnTheAxesTheQuadrantsNeed) {
    CCore* core = bareCore();
    const float want[4][3] = {{1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(core->rpoles[k].data()[i], want[k][i], 1e-6) << k;
}

// With the poles as after initParam: +x is pole 0, -x pole 1, -y pole 2, +y pole 3.
struct QuadrantCase {
    const char* where;
    float pos[3];
    // 1 for red and 0 for blue, as the case names use them.
    uint32_t type;
    // The result of check: 0 far and of the other colour, 1 far and of the quadrant's colour, 2
    // touching with the wrong colour (a miss), 3 touching with the right colour (a catch).
    int expected;
};

// Upper right and lower left count as red quadrants, lower right and upper left as blue. For the
// touching threshold, |p| = 0.88 gives 0.88 - 0.02 = 0.86, which is not below 0.85, so it stays
// far (1); |p| = 0.86 gives 0.84, so it touches (3).
TEST_F(CoreRules, CheckJudgesByQuadrantWithTiesAndTheTouchingThreshold) {
    const QuadrantCase cases[] = {
        {"red over upper right, far", {2, 2, 0}, 1, 1},
        {"blue over upper right, far", {2, 2, 0}, 0, 0},
        {"red over lower left, far", {-2, -2, 0}, 1, 1},
        {"red over lower right, far", {2, -2, 0}, 1, 0},
        {"blue over lower right, far", {2, -2, 0}, 0, 1},
        {"blue over upper left, far", {-2, 2, 0}, 0, 1},
        // Ties go to poles 0 and 2: x = 0 counts as pole 0's side, y = 0 as pole 2's.
        {"tie on x and y goes to quadrant 2 (blue)", {0, 0, 3}, 0, 1},
        {"tie on x, above, quadrant 0 (red)", {0, 2, 1}, 1, 1},
        {"tie on y, left, quadrant 1 (red)", {-2, 0, 1}, 1, 1},
        // Touching: |p| - 0.02 < 0.85.
        {"|p| = 0.88 is not yet touching", {0.88f * 0.6f, 0.88f * 0.8f, 0}, 1, 1},
        {"|p| = 0.86 touches", {0.86f * 0.6f, 0.86f * 0.8f, 0}, 1, 3},
        {"red touching upper right is a catch", {0.6f, 0.6f, 0}, 1, 3},
        {"blue touching upper right is a miss", {0.6f, 0.6f, 0}, 0, 2},
    };
    for (const auto& c : cases) {
        // A fresh refilled core for each case, so the life and counter changes of one catch or
        // miss cannot affect the next case.
        CCore* core = bareCore();
        refill(core);
        const float p[3] = {c.pos[0], c.pos[1], c.pos[2]};
        EXPECT_EQ(core->check(p, c.type), c.expected) << c.where;
    }
}

TEST_F(CoreRules, CountersRestoredAtTheInt32LimitStayThere) {
    // A save from elsewhere may hold any counter; the next catch or miss must
    // not wrap it negative (which the launcher would then call a broken save).
    CCore* core = bareCore();
    refill(core);
    CoreSaveInfo info{};
    core->gatherSaveInfo(&info);
    info.count = INT32_MAX;
    info.miss = INT32_MAX;
    // The restore must leave the core in play, or check would not judge the two points below.
    info.stat = 1;
    core->restoreSaveInfo(&info);
    const float red[3] = {0.5f, 0.5f, 0};
    // The catch raises count and the miss raises miss; with both at INT32_MAX, each would overflow
    // if added without a limit.
    ASSERT_EQ(core->check(red, 1), 3);
    ASSERT_EQ(core->check(red, 0), 2);
    EXPECT_EQ(core->count, INT32_MAX);
    EXPECT_EQ(core->miss, INT32_MAX);
}

// 8 is not a known state bit: restoring 8 together with kActive keeps only kActive, and restoring
// 8 alone sends the core back through a refill, active within 30 ticks.
TEST_F(CoreRules, ARestoredStateWithoutAKnownBitRefillsTheGauge) {
    CCore* core = bareCore();
    CoreSaveInfo info{};
    core->gatherSaveInfo(&info);
    info.stat = 8 | CCore::kActive;
    info.life = 50;
    core->restoreSaveInfo(&info);
    EXPECT_EQ(core->stat(), CCore::kActive);
    info.stat = 8;
    core->restoreSaveInfo(&info);
    for (int t = 0; t < 30; ++t) core->calc();
    EXPECT_TRUE(core->isActive()) << "a state of no known bit would never come into play";
}

// The level is set before the refill, so the first catch scores at level 3 and lifts life from the
// refill's 30 to 40.
TEST_F(CoreRules, CatchAndMissChangeLifeScoreAndCounters) {
    CCore* core = bareCore();
    core->setLevel(3);
    refill(core);
    const float red[3] = {0.5f, 0.5f, 0};
    ASSERT_EQ(core->check(red, 1), 3);
    EXPECT_FLOAT_EQ(core->life(), 40.0f);
    EXPECT_EQ(core->getScore(1), tables::scoreFor(3));
    EXPECT_EQ(core->count, 1);
    EXPECT_FLOAT_EQ(core->catchFlash, 1.0f);

    // A displayed score 100 below the new score counts up by 8 a tick.
    core->score = 70;
    core->shownScore = 0;
    ASSERT_EQ(core->check(red, 1), 3);
    // 70 plus the level-3 score gives 100, so this expectation relies on scoreFor(3) being 30; the
    // shown score has taken its first step of 8 from 0.
    EXPECT_EQ(core->getScore(1), 100);
    EXPECT_EQ(core->getScore(2), 8);

    // A blue point in the red upper right is a miss: the miss counter rises and glow goes to 0.5,
    // while life stays at 40.
    ASSERT_EQ(core->check(red, 0), 2);
    EXPECT_FLOAT_EQ(core->life(), 40.0f);
    EXPECT_EQ(core->miss, 1);
    EXPECT_FLOAT_EQ(core->glow, 0.5f);
    // Upper right is quadrant 0: it flashes white.
    EXPECT_FLOAT_EQ(core->colors[0].r, 1.0f);
    EXPECT_FLOAT_EQ(core->colors[0].g, 1.0f);
    // Only the quadrant that was hit flashes; quadrant 2 keeps a red of 0.2.
    EXPECT_FLOAT_EQ(core->colors[2].r, 0.2f);
    // ...and returns to its base by 0.04 a tick.
    core->calc();
    EXPECT_NEAR(core->colors[0].g, 0.96f, 1e-6);
}

// With reduced flashing, the miss flash goes only 0.3 of the way from quadrant 0's base (0.8,
// 0.05) towards white: r = 0.8 + 0.2 × 0.3 = 0.86 instead of 1, and glow is 0.22 instead of 0.5.
// With infinite life the miss still takes life from 5 down to 0.
TEST_F(CoreRules, InfiniteLifeAndReducedFlashing) {
    ov::EnhancementsCfg e;
    e.infinite_life = true;
    e.reduce_flashing = true;
    setEnh(e);
    CCore* core = bareCore();
    refill(core);
    core->setLife(5);
    const float p[3] = {0.5f, 0.5f, 0};
    ASSERT_EQ(core->check(p, 0), 2);
    EXPECT_FLOAT_EQ(core->life(), 0.0f);
    EXPECT_NEAR(core->colors[0].r, 0.8f + 0.2f * 0.3f, 1e-6);
    EXPECT_NEAR(core->colors[0].g, 0.05f + 0.95f * 0.3f, 1e-6);
    EXPECT_FLOAT_EQ(core->glow, 0.22f);
    // Never dies: it stays at life 0 with the alarm looping.
    for (int i = 0; i < 40; ++i) core->calc();
    EXPECT_FALSE(core->isDead());
    EXPECT_TRUE(listen->isPlaying(sound::kAlarm));
}

struct LevelUpCase {
    int level;
    int misses;
    int effect;
    // How many ripples are running after the level-up tick.
    int ripples;
    int bonusLevel;  // 0: no bonus
    int levelAfter;
};

// Life set to 101 levels up on the next calc and is held to 100. At level 5 with no misses: the
// no-miss sound, 5 ripples and a bonus of ten times scoreFor(5). With 2 misses: the plain sound, 3
// ripples and no bonus. At level 99 the level stays 99, though the bonus is still paid. Misses are
// reset to 0 in every case.
TEST_F(CoreRules, LevelUpWithAndWithoutMissesAndTheLevelCap) {
    const LevelUpCase cases[] = {
        {5, 0, sound::kLevelUpNoMiss, 5, 5, 6},
        {5, 2, sound::kLevelUp, 3, 0, 6},
        {99, 0, sound::kLevelUpNoMiss, 5, 99, 99},
    };
    for (const auto& c : cases) {
        CCore* core = bareCore();
        refill(core);
        core->setLevel(c.level);
        core->miss = c.misses;
        core->setLife(101);
        // Cleared so count(effect) sees only this case's level-up.
        listen->played.clear();
        core->calc();
        EXPECT_TRUE(core->isLevelUp()) << c.level;
        EXPECT_FLOAT_EQ(core->life(), 100.0f);
        EXPECT_EQ(core->level(), c.levelAfter);
        EXPECT_EQ(core->miss, 0);
        EXPECT_EQ(listen->count(c.effect), 1);
        EXPECT_EQ(core->getScore(1), c.bonusLevel ? tables::scoreFor(c.bonusLevel) * 10 : 0);
        int running = 0;
        for (auto* r : core->ripples) running += r->progress > 0;
        EXPECT_EQ(running, c.ripples);
        // 30 ticks of level-up, then the gauge refills from 0.
        for (int i = 1; i < 30; ++i) core->calc();
        EXPECT_TRUE(core->isLevelUp());
        // The 31st calc, counting the one that started the level-up, ends it: state 0 and an empty
        // gauge.
        core->calc();
        EXPECT_EQ(core->stat(), 0u);
        EXPECT_FLOAT_EQ(core->life(), 0.0f);
    }
}

// drawsSinceSeed is taken before and after the single death tick to isolate that tick's draws.
// Setting twinkle to 100 with a rate of 0 keeps the halo from drawing, so exactly 7 draws per
// panel are expected.
TEST_F(CoreRules, DeathDrawsSevenNumbersPerPanelAndFadesOverAHundredTicks) {
    CCore* core = bareCore();
    refill(core);
    core->twinkle = 100;  // keep the halo pulse from drawing meanwhile
    core->twinkleRate = 0;
    core->setLife(-1);
    const long before = drawsSinceSeed();
    core->calc();
    EXPECT_EQ(drawsSinceSeed() - before, 7 * CCore::kPanels);
    EXPECT_TRUE(core->isDead());
    // Set to 1 by the death, then the same tick's fade takes its first 0.01.
    EXPECT_FLOAT_EQ(core->glow, 0.99f);
    EXPECT_EQ(listen->count(sound::kGameOver), 1);
    for (int t = 1; t < 100; ++t) core->calc();
    EXPECT_GT(core->deadFade, 0.0f) << "a remainder after the 100th tick";
    EXPECT_FALSE(core->isDeadDone());
    // The 101st calc finishes the fade.
    core->calc();
    EXPECT_TRUE(core->isDeadDone());
    // Dead panels fly away from the centre.
    EXPECT_GT(VECMag(core->panels[0].flyPos.data()), 1.0f);
}

// Compare the plain death, where glow is 1 - 0.01 = 0.99 after the same tick.
TEST_F(CoreRules, ReducedFlashingDeathGlow) {
    ov::EnhancementsCfg e;
    e.reduce_flashing = true;
    setEnh(e);
    CCore* core = bareCore();
    refill(core);
    core->setLife(-1);
    core->calc();
    EXPECT_FLOAT_EQ(core->glow, 0.36f);  // 0.37, less the same tick's fade
}

// The setting is read when the core is made, so each setEnh is followed by a fresh bareCore. 250
// is held to 99, while 7 passes unchanged.
TEST_F(CoreRules, StartLevelIsCappedAt99) {
    ov::EnhancementsCfg e;
    e.start_level = 250;
    setEnh(e);
    EXPECT_EQ(bareCore()->level(), 99);
    e.start_level = 7;
    setEnh(e);
    EXPECT_EQ(bareCore()->level(), 7);
}

// Runs the core the way the launcher does, with sfx null, so any sound request in these 3000 ticks
// must cope without an sfx. The state, the life, the speed and all 16 entries of rotMtx[0] must
// stay as set and finite.
TEST_F(CoreRules, TheLaunchersIdleCoreNeverLevelsUpDiesOrSounds) {
    sfx = nullptr;
    CCore* core = bareCore();
    core->setStat(1);
    core->setLife(50);
    core->setTouch(0);
    const float axis[3] = {0.3f, 1, 0.1f};
    core->setAxis({axis[0], axis[1], axis[2]});
    core->setRot(0, 3, 1);
    for (int i = 0; i < 3000; ++i) core->calc();
    EXPECT_EQ(core->stat(), 1u);
    EXPECT_FLOAT_EQ(core->life(), 50.0f);
    EXPECT_FLOAT_EQ(core->spinSpeed(0), 3.0f);
    for (int k = 0; k < 16; ++k) EXPECT_TRUE(std::isfinite(core->rotMtx[0][k]));
}

// A touch of 4 brings glow to 0.5 within 10 ticks. A touch of -4 counts back to 0 over 4 ticks
// while glow holds, then glow settles at 0.1 within 20 more ticks.
TEST_F(CoreRules, GlowFollowsTheTouch) {
    CCore* core = bareCore();
    refill(core);
    core->setTouch(4);
    for (int i = 0; i < 10; ++i) core->calc();
    EXPECT_FLOAT_EQ(core->glow, 0.5f);
    core->setTouch(-4);
    for (int i = 0; i < 4; ++i) core->calc();
    EXPECT_FLOAT_EQ(core->glow, 0.5f) << "held while the release counts back";
    EXPECT_EQ(core->touch(), 0);
    for (int i = 0; i < 20; ++i) core->calc();
    EXPECT_FLOAT_EQ(core->glow, 0.1f);
}

// The state is gathered during the first tick of a level-up. The fresh core restored from it needs
// 30 calcs to end the level-up and then sits in state 0; the cap of 100 keeps a level-up that
// never ends from hanging the test.
TEST_F(CoreRules, ASuspendedLevelUpEndsAfterARestore) {
    CCore* core = bareCore();
    refill(core);
    core->setLife(101);
    core->calc();
    ASSERT_TRUE(core->isLevelUp());
    CoreSaveInfo info{};
    core->gatherSaveInfo(&info);

    CCore* resumed = bareCore();
    resumed->restoreSaveInfo(&info);
    int ticks = 0;
    while (resumed->isLevelUp() && ticks < 100) {
        resumed->calc();
        ++ticks;
    }
    EXPECT_EQ(ticks, 30);
    EXPECT_EQ(resumed->stat(), 0u);
}

// Every panel is in state 1, with its centre on the unit sphere and corners 0 to 1 and 0 to 2 both
// 0.3 apart. Panels 20 and 0 must be more than 0.1 apart.
TEST_F(CoreRules, PanelsSitOnTheSphereAsTangentSquares) {
    CCore* core = bareCore();
    for (int i = 0; i < CCore::kPanels; ++i) {
        const CPanel& p = core->panels[i];
        ASSERT_EQ(p.stat, 1) << i;
        EXPECT_NEAR(VECMag(p.pos.data()), 1.0f, 1e-5) << i;
        EXPECT_NEAR(VECDistance(p.corners[0].data(), p.corners[1].data()), 0.3f, 1e-5) << i;
        EXPECT_NEAR(VECDistance(p.corners[0].data(), p.corners[2].data()), 0.3f, 1e-5) << i;
    }
    // Face centres lie on the dodecahedron's face normals: none on a vertex.
    EXPECT_GT(VECDistance(core->panels[20].pos.data(), core->panels[0].pos.data()), 0.1f);
}

}  // namespace
