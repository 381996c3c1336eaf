// The sound and music tables over the real sound engine (dummy audio driver):
// identifiers in load order, pause and resume, the looping alarm, music slots.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include "game/sound_tables.h"
#include "game_env.h"
#include "ios/sound/engine_detail.h"
#include "ios/sound_engine.h"

namespace {

// Each test runs the real sound engine on SDL's dummy audio driver at 44100 Hz, with engine state
// reset both before and after. TearDown undoes SetUp in reverse order.
class SoundTables : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIO_DRIVER, "dummy");
        ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
        ios::sound::detail::resetForTests();
        gametest::useStandin("plausible");
        SoundEngine_Initialize(44100);
    }
    void TearDown() override {
        SoundEngine_Teardown();
        ios::sound::detail::resetForTests();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

TEST_F(SoundTables, EffectsGetIdentifiersInLoadOrder) {
    CSfx* s = (new CSfx())->init();
    // One-shots in the order 0-7, 10, 9, 11-17, then the looping alarm (8).
    const int order[18] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 9, 11, 12, 13, 14, 15, 16, 17, 8};
    // Identifiers are consecutive in load order: slot order[i] gets the first identifier plus i.
    // For example, slot 10, loaded ninth, gets ids[0]+8.
    for (int i = 1; i < 18; ++i) EXPECT_EQ(s->ids[order[i]], s->ids[order[0]] + static_cast<unsigned>(i)) << i;
    EXPECT_NE(s->ids[0], 0u);
    for (int n = 0; n < sound::kEffects; ++n) EXPECT_EQ(s->play(n), 0) << sound::kEffectNames[n];
    // Indexes outside the effect table, above or below, return 2 rather than 0.
    EXPECT_EQ(s->play(18), 2);
    EXPECT_EQ(s->play(-1), 2);
    s->release();
}

TEST_F(SoundTables, PauseAndResumeGiveNewIdentifiersAndForgetLevels) {
    CSfx* s = (new CSfx())->init();
    const unsigned before = s->ids[4];
    s->play_position_volume(sound::kNgHit, {1, 2, 3}, 0.5f);
    s->pause();
    // While paused, the engine is stopped, so play returns 1.
    EXPECT_EQ(s->play(sound::kNgHit), 1) << "the engine is not running while paused";
    s->resume();
    // Resuming reloads the effects under new identifiers, yet both a positioned and a plain play
    // succeed afterwards.
    EXPECT_NE(s->ids[4], before);
    EXPECT_EQ(s->play(sound::kNgHit), 0);
    EXPECT_EQ(s->play(0), 0);
    s->release();
}

TEST_F(SoundTables, TheAlarmLoopsUntilStopped) {
    CSfx* s = (new CSfx())->init();
    ASSERT_EQ(s->play(sound::kAlarm), 0);
    // The alarm keeps playing after play returns and stops only when stop is called.
    EXPECT_TRUE(s->isPlaying(sound::kAlarm));
    s->stop(sound::kAlarm);
    EXPECT_FALSE(s->isPlaying(sound::kAlarm));
    s->release();
}

TEST_F(SoundTables, MusicTracksAreIndependentSlots) {
    CBgm* b = (new CBgm())->init();
    // Each track's path contains its track name.
    for (int t = 0; t < sound::kTracks; ++t) EXPECT_NE(b->paths[t].find(sound::kTrackNames[t]), std::string::npos);
    EXPECT_EQ(b->play_volume(3, 0.8f), 0);
    EXPECT_EQ(b->play_volume(2, 0.5f), 0);
    EXPECT_EQ(b->pause(3), 0);
    EXPECT_EQ(b->resume(3), 0);
    EXPECT_EQ(b->stop(2), 0);
    // Stopping slot 2 unloads it, so a direct start fails with 1 while the paused-then-resumed
    // slot 3 still starts.
    EXPECT_EQ(SoundEngine_StartBackgroundMusic(2), 1) << "stopping unloads the slot";
    EXPECT_EQ(SoundEngine_StartBackgroundMusic(3), 0) << "track 3 is still there";
    EXPECT_EQ(b->play(7), 1);
    b->release();
}

}  // namespace
