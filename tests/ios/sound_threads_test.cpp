// The mixer against the calls that change it, from two threads at once: the
// suite a ThreadSanitizer build runs (ctest -R SoundThreads).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "caf_builder.h"
#include "ios/sound/engine_detail.h"
#include "ios/sound_engine.h"
#include "sound_test_env.h"
#include "testkit.h"

namespace {

class SoundThreads : public iostest::SoundTest {};

// Main-thread calls that touch what the mixer reads, in a loop.
void churn(const std::string& fx, const std::string& music, int rounds) {
    for (int r = 0; r < rounds; ++r) {
        unsigned id = 0;
        if (SoundEngine_LoadEffect(fx.c_str(), &id) == 0) {
            SoundEngine_StartEffect(id);
            SoundEngine_SetEffectLevel(id, 0.5f);
        }
        unsigned loop = 0;
        if (SoundEngine_LoadLoopingEffect(fx.c_str(), nullptr, nullptr, &loop) == 0) SoundEngine_StartEffect(loop);
        SoundEngine_LoadBackgroundMusicTrack(music.c_str(), r % 7, 0, 0);
        SoundEngine_SetBackgroundMusicVolume(r % 7, 0.25f * (r % 4));
        SoundEngine_StartBackgroundMusic(r % 7);
        SoundEngineExt_setUserVolumes(0.9f, 0.8f, 0.7f);
        SoundEngineExt_setMuted(r % 3 == 0);
        SoundEngine_SetMasterVolume(0.75f);
        SoundEngine_IsPlayingEffect(id);
        SoundEngine_StopEffect(id, 1);
        SoundEngine_PauseBackgroundMusic((r + 3) % 7);
        SoundEngine_UnloadEffect(id);
        if (r % 5 == 4) SoundEngine_UnloadBackgroundMusicTrack(r % 7);
        if (r % 11 == 10) {
            SoundEngine_TeardownOpenAL();
            SoundEngine_InitializeOpenAL(0);
        }
        if (r % 23 == 22) {
            SoundEngine_Teardown();
            SoundEngine_Initialize(0);
        }
    }
}

TEST_F(SoundThreads, CallsRaceWithAMixingThread) {
    ovtest::TempDir dir;
    ovtest::writeBytes(dir / "fx.caf", iostest::constantCaf(300, 12000));
    ovtest::writeBytes(dir / "music.caf", iostest::constantCaf(5000, -9000));
    SoundEngine_InitializeOpenAL(0);
    std::atomic<bool> stop{false};
    std::atomic<long> rendered{0};
    std::atomic<bool> outOfRange{false};
    std::thread mixer([&] {
        while (!stop.load()) {
            auto out = ios::sound::renderBytes(512 * 8);
            for (float v : out)
                if (!(v >= -1.0f && v <= 1.0f)) outOfRange = true;
            rendered += 1;
        }
    });
    while (rendered.load() == 0) std::this_thread::yield();
    churn(dir / "fx.caf", dir / "music.caf", 400);
    stop = true;
    mixer.join();
    EXPECT_GT(rendered.load(), 0);
    EXPECT_FALSE(outOfRange.load());
}

TEST_F(SoundThreads, CallsRaceWithTheRealAudioCallback) {
    // The dummy driver calls the engine's callback on SDL's audio thread in real time.
    ovtest::TempDir dir;
    ovtest::writeBytes(dir / "fx.caf", iostest::constantCaf(300, 12000));
    ovtest::writeBytes(dir / "music.caf", iostest::constantCaf(5000, -9000));
    ASSERT_EQ(SoundEngine_Initialize(0), 0);
    ASSERT_TRUE(ios::sound::detail::streamOpenForTests());
    for (int i = 0; i < 5; ++i) {
        churn(dir / "fx.caf", dir / "music.caf", 60);
        SDL_Delay(20);
    }
    SoundEngineExt_close();
    EXPECT_TRUE(SoundEngineExt_open("default"));
    churn(dir / "fx.caf", dir / "music.caf", 60);
}

}  // namespace
