// A golden replay at the level of the game objects: with the stand-in's golden
// tables (a launch every second, three-second flights), a fixed seed and the
// virtual clock, a short script plays a whole run: aim the core so meteors
// land on their own colour (catches and level-ups), touch the chick once,
// suspend the run into a save image, then aim for the wrong colour until the
// core dies. The outcome must match exactly. Change the expectations only
// when a rule of the game deliberately changes, and say so in the commit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/save_file.h"
#include "game_env.h"
#include "ios/ns_timer.h"

// Recorded from the script above (OV_REPLAY_PRINT=1 prints a run).
#define EXPECTED_DEATH_TICK 6453
#define EXPECTED_SCORE 8930
#define EXPECTED_LEVEL 12
#define EXPECTED_CATCHES 124
#define EXPECTED_MISSES 16
#define EXPECTED_TOTAL 10180
#define EXPECTED_PLACE 0
#define EXPECTED_HI {10180, 5000, 3000, 1000, 0}
#define EXPECTED_SUSPENDED 0x3a10f5f279a06cf7ull
#define EXPECTED_FINAL 0x9bd85c08932a8b76ull
#define EXPECTED_DRAWS 7503

namespace {

using gametest::GameTest;

// The script, by tick (30 ticks a second of game time).
enum class Aim { OwnColour, OtherColour };
constexpr int kMissFrom = 6000;     // from here on, meteors are steered onto the other colour
constexpr int kSuspendAt = 4500;    // the save image of a suspended run is taken here
constexpr int kChickTouchX = 40;    // stand-in projection: points per world unit
constexpr int kMaxTicks = 20000;

uint64_t fnv1a(const void* data, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) {
        h ^= static_cast<const uint8_t*>(data)[i];
        h *= 1099511628211ull;
    }
    return h;
}

struct Outcome {
    int deathTick = 0;
    int32_t score = 0, level = 0, catches = 0, misses = 0, chicks = 0, total = 0;
    int32_t hiScores[5] = {};
    int place = -1;
    uint64_t suspendedImage = 0, finalImage = 0;
    long draws = 0;
};

class Replay : public GameTest {
protected:
    // Turns the ball about the view axis while the nearest meteor in flight
    // is over the colour the script does not want.
    static void steer(CCore* core, CMeteos* field, Aim aim) {
        const CMeteoOne* nearest = nullptr;
        for (const CMeteoOne* m : field->meteo)
            if (m->stat() == CMeteoOne::kFlying && (!nearest || m->dist() < nearest->dist())) nearest = m;
        bool turn = false;
        if (nearest) {
            Vec3 far = nearest->pos();
            VECNormalize(far.data(), far.data());
            far = {far.x * 5, far.y * 5, far.z * 5};  // a pure question: far from the surface
            const int over = core->check(far.data(), nearest->type());
            turn = (aim == Aim::OwnColour) ? over != 1 : over != 0;
        }
        core->setAxis({0, 0, 1});
        core->setRot(1, turn ? 12.0f : 0.0f, turn ? 1.0f : 0.0f);
    }

    Outcome play() {
        Outcome o;
        CCore* core = bareCore();
        CMeteos* field = bareMeteos(core);
        CHiyoko* chick = bareChick(core);
        int32_t hiScores[5] = {5000, 3000, 1000, 0, 0};
        SaveImage image{};
        bool chickTouched = false;
        for (int tick = 1; tick <= kMaxTicks; ++tick) {
            ios::runTimersUntil(tick / 30.0);
            steer(core, field, tick < kMissFrom ? Aim::OwnColour : Aim::OtherColour);
            if (!chickTouched && chick->state == 2 && chick->pos.x < 3) {
                chick->screenPos[0] = chick->pos.x * kChickTouchX;
                chick->screenPos[1] = chick->pos.y * kChickTouchX;
                chickTouched = chick->check(chick->screenPos[0] + 10, chick->screenPos[1] - 10) == 1;
            }
            core->calc();
            field->calc();
            chick->calc();
            if (tick == kSuspendAt) {
                image.iscontinue = 1;
                core->gatherSaveInfo(&image.core);
                field->gatherSaveInfo(&image.meteo);
                image.hiyoko = chick->touched();
                image.camz = 10;
                std::memcpy(image.hiscore, hiScores, sizeof hiScores);
                o.suspendedImage = fnv1a(&image, sizeof image);
            }
            if (core->isDead() && !o.deathTick) o.deathTick = tick;
            if (core->isDeadDone()) break;
        }
        o.score = core->getScore(1);
        o.level = core->level();
        o.catches = core->count;
        o.misses = core->miss;
        o.chicks = chick->touched();
        o.total = savefile::gameOverTotal(o.score, int64_t(o.level) * 100, int64_t(o.chicks) * 50);
        o.place = savefile::insertHighScore(hiScores, o.total);
        std::memcpy(o.hiScores, hiScores, sizeof hiScores);
        image.score = o.total;
        std::memcpy(image.hiscore, hiScores, sizeof hiScores);
        image.iscontinue = 0;
        o.finalImage = fnv1a(&image, sizeof image);
        o.draws = drawsSinceSeed();
        return o;
    }
};

TEST_F(Replay, TheScriptedRunEndsExactlyAsRecorded) {
    const Outcome o = play();
    if (std::getenv("OV_REPLAY_PRINT")) {
        std::printf("deathTick %d score %d level %d catches %d misses %d chicks %d total %d place %d\n", o.deathTick,
                    o.score, o.level, o.catches, o.misses, o.chicks, o.total, o.place);
        std::printf("hi %d %d %d %d %d suspended 0x%016llx final 0x%016llx draws %ld\n", o.hiScores[0], o.hiScores[1],
                    o.hiScores[2], o.hiScores[3], o.hiScores[4], static_cast<unsigned long long>(o.suspendedImage),
                    static_cast<unsigned long long>(o.finalImage), o.draws);
    }
    // What the script must reach at all: level-ups, a chick, a death.
    EXPECT_GT(o.level, 2);
    EXPECT_EQ(o.chicks, 1);
    EXPECT_GT(o.deathTick, kMissFrom);

    EXPECT_EQ(o.deathTick, EXPECTED_DEATH_TICK);
    EXPECT_EQ(o.score, EXPECTED_SCORE);
    EXPECT_EQ(o.level, EXPECTED_LEVEL);
    EXPECT_EQ(o.catches, EXPECTED_CATCHES);
    EXPECT_EQ(o.misses, EXPECTED_MISSES);
    EXPECT_EQ(o.total, EXPECTED_TOTAL);
    EXPECT_EQ(o.place, EXPECTED_PLACE);
    const int32_t hi[5] = EXPECTED_HI;
    EXPECT_EQ(std::memcmp(o.hiScores, hi, sizeof hi), 0);
    EXPECT_EQ(o.suspendedImage, EXPECTED_SUSPENDED);
    EXPECT_EQ(o.finalImage, EXPECTED_FINAL);
    EXPECT_EQ(o.draws, EXPECTED_DRAWS);
}

TEST_F(Replay, TheSameSeedReplaysTheSameRun) {
    const Outcome a = play();
    TearDown();
    SetUp();
    const Outcome b = play();
    EXPECT_EQ(a.finalImage, b.finalImage);
    EXPECT_EQ(a.suspendedImage, b.suspendedImage);
    EXPECT_EQ(a.draws, b.draws);
}

}  // namespace
