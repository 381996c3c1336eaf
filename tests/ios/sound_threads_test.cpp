// The mixer against the calls that change it, from two threads at once: the
// suite a ThreadSanitizer build runs (ctest -R SoundThreads).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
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

// Teardown drops the effects and the music in one step: a buffer mixed beside
// it holds both or neither, never the music alone.
TEST_F(SoundThreads, TeardownSilencesEffectsAndMusicTogether) {
    ovtest::TempDir dir;
    ovtest::writeBytes(dir / "fx.caf", iostest::constantCaf(300, 8192));
    ovtest::writeBytes(dir / "music.caf", iostest::constantCaf(5000, 4096));
    const float both = (8192 + 4096) / 32768.0f;
    std::atomic<bool> stop{false};
    std::atomic<long> mixed{0}, heardBoth{0}, halfMixed{0};
    // The callback's mix, with the lock taken without waiting for it, so that
    // these threads get in at any gap the main thread leaves, however short.
    // Three of them: the machine may run one on the main thread's core.
    auto mix = [&] {
        float out[2 * 8];
        while (!stop.load()) {
            std::unique_lock<std::mutex> lock(ios::sound::mixerMutex(), std::try_to_lock);
            if (!lock.owns_lock()) continue;
            std::fill(std::begin(out), std::end(out), 0.0f);
            ios::sound::mixFrames(ios::sound::mixerState(), out, 8);
            lock.unlock();
            mixed += 1;
            if (out[0] == both) heardBoth += 1;
            for (float v : out) {
                if (v != 0.0f && v != both) {
                    halfMixed += 1;
                    break;
                }
            }
        }
    };
    std::thread mixers[3] = {std::thread(mix), std::thread(mix), std::thread(mix)};
    // Rounds go on until the mixers have caught both sounds playing, which
    // lasts no longer than the gap a teardown in two steps would leave.
    const Uint64 giveUp = SDL_GetTicks() + 60000;
    for (int r = 0; r < 3000 || (heardBoth.load() < 20 && SDL_GetTicks() < giveUp); ++r) {
        ASSERT_EQ(SoundEngine_Initialize(0), 0);
        unsigned id = 0;
        ASSERT_EQ(SoundEngine_LoadLoopingEffect((dir / "fx.caf").c_str(), nullptr, nullptr, &id), 0);
        ASSERT_EQ(SoundEngine_LoadBackgroundMusicTrack((dir / "music.caf").c_str(), 0, 0, 1), 0);
        // Started inside one muted stretch, so no buffer holds only one of them.
        SoundEngineExt_setMuted(true);
        SoundEngine_StartEffect(id);
        SoundEngine_StartBackgroundMusic(0);
        SoundEngineExt_setMuted(false);
        SoundEngine_Teardown();
    }
    stop = true;
    for (std::thread& m : mixers) m.join();
    EXPECT_GE(heardBoth.load(), 20) << "the mixing threads never ran beside the main thread";
    EXPECT_EQ(halfMixed.load(), 0) << "of " << mixed.load() << " buffers";
}

// Waits until SDL's audio thread has mixed a buffer after this call: a looping
// effect started here moves on only there. False after a minute without one.
bool audioThreadMixes(const std::string& fx) {
    unsigned id = 0;
    if (SoundEngine_LoadLoopingEffect(fx.c_str(), nullptr, nullptr, &id) != 0) return false;
    SoundEngine_StartEffect(id);
    auto moved = [id] {
        std::lock_guard<std::mutex> lock(ios::sound::mixerMutex());
        return ios::sound::mixerState().effects.at(id).position > 0;
    };
    const Uint64 giveUp = SDL_GetTicks() + 60000;
    while (!moved() && SDL_GetTicks() < giveUp) SDL_Delay(1);
    const bool mixed = moved();
    SoundEngine_UnloadEffect(id);
    return mixed;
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
        ASSERT_TRUE(audioThreadMixes(dir / "fx.caf")) << "round " << i;
    }
    SoundEngineExt_close();
    EXPECT_TRUE(SoundEngineExt_open("default"));
    churn(dir / "fx.caf", dir / "music.caf", 60);
}

}  // namespace
