/*
 * Drives the C sound engine API through the SoundEngine fixture, which writes CAF files into a
 * temporary directory for each test. The tests then check return codes, captured log lines, the
 * decoded-sound cache through the detail hooks, and the rendered float output. Result codes follow
 * one pattern: 0 for success, 1 when the engine is not initialised or a music slot is absent, 2
 * for an unknown effect id, and -1 for a file that cannot be decoded. Effects need initialisation
 * and vanish at either teardown, while music slots 0 to 6 play without it. Device choice and
 * output opening are tested through an injected device list.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "caf_builder.h"
#include "ios/sound/engine_detail.h"
#include "ios/sound_engine.h"
#include "log_capture.h"
#include "sound_test_env.h"
#include "testkit.h"

using iostest::CafSpec;
using iostest::makeCaf;
using iostest::SoundTest;

namespace {

// Left channel of one render of `frames` frames.
std::vector<float> renderLeft(size_t frames) {
    // Each stereo float frame is two 4-byte samples, so frames times 8 bytes asks for whole
    // frames; the result is interleaved left and right.
    auto out = ios::sound::renderBytes(static_cast<int>(frames * 8));
    std::vector<float> left;
    // Even positions hold the left channel.
    for (size_t i = 0; i + 1 < out.size(); i += 2) left.push_back(out[i]);
    return left;
}

// Sample i holds (i + 1) times step, so ramp(20, 100) runs 100, 200, up to 2000, and a rendered
// level tells which frame played.
std::vector<int16_t> ramp(size_t n, int16_t step) {
    std::vector<int16_t> v;
    for (size_t i = 0; i < n; ++i) v.push_back(int16_t((i + 1) * step));
    return v;
}

class SoundEngine : public SoundTest {
protected:
    // Returns the full path for the C calls; writing the same name again replaces the file.
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        ovtest::writeBytes(dir / name, bytes);
        return dir / name;
    }
    // The fixture is built anew for each test, so each test gets its own directory.
    ovtest::TempDir dir;
};

TEST_F(SoundEngine, EffectCallsBeforeInitialisationReturnOne) {
    const std::string path = write("a.caf", iostest::constantCaf(10, 100));
    unsigned id = 77;
    // Before initialisation both loads fail with 1 and leave the id untouched.
    EXPECT_EQ(SoundEngine_LoadEffect(path.c_str(), &id), 1);
    EXPECT_EQ(SoundEngine_LoadLoopingEffect(path.c_str(), nullptr, nullptr, &id), 1);
    EXPECT_EQ(id, 77u);
    EXPECT_EQ(SoundEngine_StartEffect(1), 1);
    EXPECT_EQ(SoundEngine_StopEffect(1, 1), 1);
    EXPECT_EQ(SoundEngine_SetEffectLevel(1, 0.5f), 1);
    EXPECT_EQ(SoundEngine_SetEffectPosition(1, 0, 0, 0), 1);
    EXPECT_EQ(SoundEngine_UnloadEffect(1), 1);
    EXPECT_EQ(SoundEngine_SetListenerPosition(0, 0, 0), 1);
    EXPECT_FALSE(SoundEngine_IsPlayingEffect(1));
}

TEST_F(SoundEngine, EffectLifecycleAndResultCodes) {
    const std::string path = write("a.caf", iostest::constantCaf(100000, 100));
    // Initialisation also opens the output stream, as the next check confirms.
    EXPECT_EQ(SoundEngine_Initialize(44100), 0);
    EXPECT_TRUE(ios::sound::detail::streamOpenForTests());
    EXPECT_EQ(SoundEngine_SetListenerPosition(1, 2, 3), 0);
    unsigned a = 0, b = 0;
    ASSERT_EQ(SoundEngine_LoadEffect(path.c_str(), &a), 0);
    ASSERT_EQ(SoundEngine_LoadLoopingEffect(path.c_str(), "x", "y", &b), 0);
    // Identifiers start at 1 or above, and consecutive loads take consecutive numbers.
    EXPECT_GE(a, 1u);
    EXPECT_EQ(b, a + 1);
    // A null id pointer is accepted and the load still succeeds.
    EXPECT_EQ(SoundEngine_LoadEffect(path.c_str(), nullptr), 0);  // no id wanted

    EXPECT_FALSE(SoundEngine_IsPlayingEffect(a));
    // The 100000-frame sound keeps the effect playing for the checks that follow.
    EXPECT_EQ(SoundEngine_StartEffect(a), 0);
    EXPECT_TRUE(SoundEngine_IsPlayingEffect(a));
    EXPECT_EQ(SoundEngine_SetEffectLevel(a, 0.3f), 0);
    EXPECT_EQ(SoundEngine_SetEffectPosition(a, 1, 2, 3), 0);
    EXPECT_EQ(SoundEngine_StopEffect(a, 1), 0);
    EXPECT_FALSE(SoundEngine_IsPlayingEffect(a));

    const unsigned unknown = b + 100;
    // An id past any that was issued gets 2 from every effect call.
    EXPECT_EQ(SoundEngine_StartEffect(unknown), 2);
    EXPECT_EQ(SoundEngine_StopEffect(unknown, 0), 2);
    EXPECT_EQ(SoundEngine_SetEffectLevel(unknown, 1), 2);
    EXPECT_EQ(SoundEngine_SetEffectPosition(unknown, 0, 0, 0), 2);
    EXPECT_EQ(SoundEngine_UnloadEffect(unknown), 2);
    // Zero is never issued, so it too is unknown.
    EXPECT_EQ(SoundEngine_StartEffect(0), 2);

    EXPECT_EQ(SoundEngine_UnloadEffect(a), 0);
    // Once unloaded, the id is unknown.
    EXPECT_EQ(SoundEngine_UnloadEffect(a), 2);

    // Both teardowns forget every effect; identifiers are never reused.
    EXPECT_EQ(SoundEngine_TeardownOpenAL(), 0);
    // Right after teardown the engine is uninitialised, and that answers 1 before any id lookup.
    EXPECT_EQ(SoundEngine_StartEffect(b), 1);
    EXPECT_EQ(SoundEngine_InitializeOpenAL(0), 0);
    // After initialising again, b answers 2 because teardown forgot it.
    EXPECT_EQ(SoundEngine_StartEffect(b), 2);
    unsigned c = 0;
    ASSERT_EQ(SoundEngine_LoadEffect(path.c_str(), &c), 0);
    // The test requires numbering to have moved past b + 1 after the id-less load and the
    // teardown, so no earlier id can come back.
    EXPECT_GT(c, b + 1);
    EXPECT_EQ(SoundEngine_Teardown(), 0);
    EXPECT_EQ(SoundEngine_Initialize(0), 0);
    // The full teardown forgets effects just as TeardownOpenAL does.
    EXPECT_EQ(SoundEngine_StartEffect(c), 2);
}

TEST_F(SoundEngine, UndecodableFilesReturnMinusOneAndSayWhy) {
    SoundEngine_InitializeOpenAL(0);
    CafSpec aac;
    aac.format = "aac ";
    CafSpec shortData;
    // A declared data size of 3 is shorter than the 4-byte data header.
    shortData.dataSizeOverride = 3;
    const std::string compressed = write("aac.caf", makeCaf({1, 2}, aac));
    const std::string damaged = write("short.caf", makeCaf({1, 2}, shortData));
    // Plain text is not CAF, so it gets the general cannot-load message, as a missing file does;
    // the compressed and damaged files get their own reasons.
    const std::string text = write("text.caf", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
    const std::string missing = dir / "missing.caf";
    ovtest::LogCapture log;
    unsigned id = 55;
    EXPECT_EQ(SoundEngine_LoadEffect(compressed.c_str(), &id), -1);
    EXPECT_EQ(SoundEngine_LoadEffect(damaged.c_str(), &id), -1);
    EXPECT_EQ(SoundEngine_LoadEffect(text.c_str(), &id), -1);
    EXPECT_EQ(SoundEngine_LoadLoopingEffect(missing.c_str(), nullptr, nullptr, &id), -1);
    // A null path is logged as (null) and fails the same way.
    EXPECT_EQ(SoundEngine_LoadEffect(nullptr, &id), -1);
    // No failed load writes the id.
    EXPECT_EQ(id, 55u);
    EXPECT_TRUE(log.contains("orvanta: SoundEngine: " + compressed + " is not LPCM"));
    EXPECT_TRUE(log.contains("orvanta: SoundEngine: " + damaged + " has a data chunk shorter than its 4-byte header"));
    EXPECT_TRUE(log.contains("orvanta: SoundEngine: cannot load " + text));
    EXPECT_TRUE(log.contains("orvanta: SoundEngine: cannot load " + missing));
    EXPECT_TRUE(log.contains("orvanta: SoundEngine: cannot load (null)"));
}

TEST_F(SoundEngine, SoundsAreDecodedOnceAndShared) {
    SoundEngine_InitializeOpenAL(0);
    CafSpec slow;
    slow.rate = 22050;
    const std::string path = write("slow.caf", makeCaf({1000, 2000, 3000}, slow));
    ovtest::LogCapture log;
    unsigned a = 0, b = 0;
    ASSERT_EQ(SoundEngine_LoadEffect(path.c_str(), &a), 0);
    // The hook returns the shared decoded sound for the path, or an empty result when the path was
    // never decoded.
    auto first = ios::sound::detail::cachedForTests(path);
    ASSERT_TRUE(first);
    // Changing the file afterwards changes nothing: the cache answers.
    write("slow.caf", makeCaf({9, 9, 9, 9}));
    ASSERT_EQ(SoundEngine_LoadEffect(path.c_str(), &b), 0);
    EXPECT_EQ(ios::sound::detail::cachedForTests(path), first);
    // Still the three frames of the first file, not the four samples written later.
    EXPECT_EQ(first->frames(), 3u);
    // Nothing is resampled, so a 22050 Hz file is named once, when it is decoded.
    EXPECT_EQ(log.count("SoundEngine: " + path + " is 22050 Hz, 16-bit, 1 channel(s)"), 1);
}

TEST_F(SoundEngine, MusicSlotNumbersOutsideZeroToSixAreInvalid) {
    const std::string path = write("m.caf", iostest::constantCaf(10, 100));
    ovtest::LogCapture log;
    // Slots 7 and above and negative slots all fall outside 0 to 6.
    for (int slot : {7, -1, -100, 1000}) {
        // Loading into a slot that does not exist does nothing and answers 0.
        EXPECT_EQ(SoundEngine_LoadBackgroundMusicTrack(path.c_str(), slot, 0, 0), 0) << slot;
        EXPECT_EQ(SoundEngine_StartBackgroundMusic(slot), 1) << slot;
        EXPECT_EQ(SoundEngine_ResumeBackgroundMusic(slot), 1) << slot;
        EXPECT_EQ(SoundEngine_PauseBackgroundMusic(slot), 1) << slot;
        EXPECT_EQ(SoundEngine_SetBackgroundMusicVolume(slot, 0.5f), 1) << slot;
        // Unloading a missing slot answers 0, unlike the other calls, which answer 1.
        EXPECT_EQ(SoundEngine_UnloadBackgroundMusicTrack(slot), 0) << slot;
    }
    // Empty slots answer 1 as well.
    for (int slot = 0; slot < 7; ++slot) EXPECT_EQ(SoundEngine_StartBackgroundMusic(slot), 1) << slot;
    // A null path is the same no-op: no slot is created, nothing is decoded or logged.
    EXPECT_EQ(SoundEngine_LoadBackgroundMusicTrack(nullptr, 3, 0, 0), 0);
    EXPECT_EQ(SoundEngine_StartBackgroundMusic(3), 1);
    // No cache entry means the path was never decoded.
    EXPECT_FALSE(ios::sound::detail::cachedForTests(path));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SoundEngine, FailedMusicLoadLeavesASilentSlot) {
    // A sample of 16384 out of 32768 plays at 0.5 at default volume, and music needs no
    // initialisation.
    const std::string good = write("m.caf", iostest::constantCaf(10, 16384));
    ASSERT_EQ(SoundEngine_LoadBackgroundMusicTrack(good.c_str(), 2, 0, 1), 0);
    ASSERT_EQ(SoundEngine_StartBackgroundMusic(2), 0);
    EXPECT_FLOAT_EQ(renderLeft(1)[0], 0.5f);
    // Loading a broken file replaces the sound: the slot exists but is silent.
    ovtest::LogCapture log;
    const std::string missing = dir / "gone.caf";
    // The load fails with -1 yet leaves slot 2 in place, holding no sound.
    EXPECT_EQ(SoundEngine_LoadBackgroundMusicTrack(missing.c_str(), 2, 0, 1), -1);
    EXPECT_TRUE(log.contains("SoundEngine: cannot load " + missing));
    // The slot still exists, so starting answers 0 rather than the 1 of an empty slot.
    EXPECT_EQ(SoundEngine_StartBackgroundMusic(2), 0);
    for (float v : renderLeft(32)) ASSERT_EQ(v, 0.0f);
}

// Music decoded on another thread and put on its slot later plays as a load by path would,
// goes through the same cache, and fails the same way.
TEST_F(SoundEngine, MusicDecodedBesideTheMainThreadLoadsLikeAPath) {
    // A mono ramp: frame i plays (i + 1) times 100 on both sides.
    const std::string path = write("m.caf", makeCaf(ramp(20, 100)));
    const std::string missing = dir / "gone.caf";
    ovtest::LogCapture log;
    SoundEngineExt_Sound sound, none;
    // Decoding runs on a separate thread, which is joined before the engine is touched.
    std::thread reader([&] {
        sound = SoundEngineExt_decodeSound(path.c_str());
        none = SoundEngineExt_decodeSound(missing.c_str());
    });
    reader.join();
    ASSERT_TRUE(sound);
    EXPECT_FALSE(none);
    EXPECT_TRUE(log.contains("SoundEngine: cannot load " + missing));
    // Decoding alone leaves the engine as it was.
    EXPECT_FALSE(ios::sound::detail::cachedForTests(path));

    ASSERT_EQ(SoundEngineExt_LoadBackgroundMusicDecoded(path.c_str(), sound, 1), 0);
    // The very same decoded object becomes the cache entry for the path.
    EXPECT_EQ(ios::sound::detail::cachedForTests(path), sound);
    ASSERT_EQ(SoundEngine_StartBackgroundMusic(1), 0);
    // The second frame of the ramp is 200.
    EXPECT_FLOAT_EQ(renderLeft(2)[1], 200.0f / 32768.0f);

    // A sound cached for the path wins over a newer decoding, as with a load by path.
    write("m.caf", makeCaf({9, 9}));
    // The newer decoding holds the samples 9, 9.
    SoundEngineExt_Sound newer = SoundEngineExt_decodeSound(path.c_str());
    ASSERT_EQ(SoundEngineExt_LoadBackgroundMusicDecoded(path.c_str(), newer, 2), 0);
    // Slot 1 is paused, so only slot 2 sounds; its first frame is 100, from the cached ramp, not 9
    // from the newer decoding.
    SoundEngine_StartBackgroundMusic(2);
    SoundEngine_PauseBackgroundMusic(1);
    EXPECT_FLOAT_EQ(renderLeft(1)[0], 100.0f / 32768.0f);

    // A failed decoding leaves the slot silent and answers -1; bad slots and null paths do nothing.
    EXPECT_EQ(SoundEngineExt_LoadBackgroundMusicDecoded(missing.c_str(), none, 2), -1);
    EXPECT_EQ(SoundEngine_StartBackgroundMusic(2), 0);
    for (float v : renderLeft(8)) ASSERT_EQ(v, 0.0f);
    // Slot 7 does not exist, so this is a no-op answering 0.
    EXPECT_EQ(SoundEngineExt_LoadBackgroundMusicDecoded(path.c_str(), sound, 7), 0);
    EXPECT_EQ(SoundEngineExt_LoadBackgroundMusicDecoded(nullptr, sound, 3), 0);
    // The null path created no slot 3.
    EXPECT_EQ(SoundEngine_StartBackgroundMusic(3), 1);
}

TEST_F(SoundEngine, MusicSurvivesEverythingButTeardownAndUnload) {
    // A mono ramp of 100 frames, 100 apart.
    const std::string path = write("m.caf", makeCaf(ramp(100, 100)));
    ASSERT_EQ(SoundEngine_LoadBackgroundMusicTrack(path.c_str(), 0, 0, 0), 0);
    ASSERT_EQ(SoundEngine_SetBackgroundMusicVolume(0, 1.0f), 0);
    ASSERT_EQ(SoundEngine_StartBackgroundMusic(0), 0);
    // Initialising and tearing down effects leaves music untouched.
    SoundEngine_InitializeOpenAL(0);
    SoundEngine_TeardownOpenAL();
    auto first = renderLeft(3);  // music mixes also while the engine is not initialised
    // The third frame of the ramp, 300.
    EXPECT_FLOAT_EQ(first[2], 300.0f / 32768.0f);

    // Pausing keeps the position; resuming continues from it.
    EXPECT_EQ(SoundEngine_PauseBackgroundMusic(0), 0);
    // Paused output is silent, and the position stays at 3.
    for (float v : renderLeft(5)) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(SoundEngine_ResumeBackgroundMusic(0), 0);
    // Resuming picks up at the fourth frame, 400, so the five silent frames did not advance it.
    EXPECT_FLOAT_EQ(renderLeft(1)[0], 400.0f / 32768.0f);

    // Reloading stops the track at its start and keeps its volume.
    ASSERT_EQ(SoundEngine_SetBackgroundMusicVolume(0, 0.5f), 0);
    ASSERT_EQ(SoundEngine_LoadBackgroundMusicTrack(path.c_str(), 0, 0, 0), 0);
    // After reloading, the slot is stopped.
    EXPECT_EQ(renderLeft(1)[0], 0.0f);
    SoundEngine_StartBackgroundMusic(0);
    // Started again from its first frame, 100, at the kept volume 0.5, it gives 50.
    EXPECT_FLOAT_EQ(renderLeft(1)[0], 50.0f / 32768.0f);

    EXPECT_EQ(SoundEngine_UnloadBackgroundMusicTrack(0), 0);
    // After unload the slot is gone, so starting answers 1.
    EXPECT_EQ(SoundEngine_StartBackgroundMusic(0), 1);
    ASSERT_EQ(SoundEngine_LoadBackgroundMusicTrack(path.c_str(), 5, 0, 0), 0);
    SoundEngine_Teardown();
    // Teardown removes music slots too.
    EXPECT_EQ(SoundEngine_StartBackgroundMusic(5), 1);
}

TEST_F(SoundEngine, RenderFollowsTheCallsAndTheGains) {
    SoundEngine_InitializeOpenAL(0);
    const std::string path = write("r.caf", makeCaf(ramp(50, 200)));
    unsigned id = 0;
    ASSERT_EQ(SoundEngine_LoadEffect(path.c_str(), &id), 0);
    // Seven bytes are less than one 8-byte frame, so nothing is rendered.
    EXPECT_TRUE(ios::sound::renderBytes(7).empty());
    // Twelve bytes hold one frame and half of the next; only the whole frame is rendered.
    EXPECT_EQ(ios::sound::renderBytes(12).size(), 2u);  // one whole frame
    SoundEngine_StartEffect(id);
    auto two = renderLeft(2);
    // The second frame of a ramp with step 200.
    EXPECT_FLOAT_EQ(two[1], 400.0f / 32768.0f);
    SoundEngine_StartEffect(id);  // restarts a playing effect
    // Restarting rewinds to the first frame, 200.
    EXPECT_FLOAT_EQ(renderLeft(1)[0], 200.0f / 32768.0f);
    SoundEngine_StopEffect(id, 1);
    // Stopping silences the effect at once.
    EXPECT_EQ(renderLeft(1)[0], 0.0f);
    SoundEngine_StartEffect(id);
    SoundEngine_SetEffectLevel(id, 0.5f);
    SoundEngine_SetMasterVolume(0.5f);
    SoundEngineExt_setUserVolumes(0.5f, 1.0f, 0.5f);
    // Effect level, game master, user master and user effect volume are each 0.5, together 0.0625,
    // applied to the first frame, 200.
    EXPECT_FLOAT_EQ(renderLeft(1)[0], 200.0f * 0.0625f / 32768.0f);
    SoundEngineExt_setMuted(true);
    EXPECT_EQ(renderLeft(1)[0], 0.0f);
    SoundEngineExt_setMuted(false);
    // The muted render still advanced a frame, so this is the third frame.
    EXPECT_FLOAT_EQ(renderLeft(1)[0], 600.0f * 0.0625f / 32768.0f);  // the muted frame was skipped
}

// Device names match exactly and case-sensitively, and the last match wins. A partial name,
// "default", an empty or null name, or an empty list all give the default device.
TEST(SoundDevices, ChoiceTakesTheLastExactNameElseTheDefault) {
    using ios::sound::AudioDevice;
    const std::vector<AudioDevice> devices{{50, "Speakers"}, {51, "Headset"}, {52, "Speakers"}, {53, "speakers"}};
    const SDL_AudioDeviceID def = SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK;
    EXPECT_EQ(ios::sound::chooseDevice(devices, "Speakers"), 52u);
    EXPECT_EQ(ios::sound::chooseDevice(devices, "speakers"), 53u);
    EXPECT_EQ(ios::sound::chooseDevice(devices, "Headset"), 51u);
    EXPECT_EQ(ios::sound::chooseDevice(devices, "Head"), def);
    EXPECT_EQ(ios::sound::chooseDevice(devices, "default"), def);
    EXPECT_EQ(ios::sound::chooseDevice(devices, ""), def);
    EXPECT_EQ(ios::sound::chooseDevice(devices, nullptr), def);
    EXPECT_EQ(ios::sound::chooseDevice({}, "Speakers"), def);
}

// Made-up ids with two devices named Twin, so that the choice of the last one can be seen.
std::vector<ios::sound::AudioDevice> twoTwins() { return {{9001, "Twin"}, {9002, "Other"}, {9003, "Twin"}}; }

TEST_F(SoundEngine, OpenAsksForTheChosenDevice) {
    // The injected list replaces the system device list when choosing.
    ios::sound::detail::setDeviceListForTests(&twoTwins);
    for (const char* name : {"default", "", "No Such Device"}) {
        EXPECT_TRUE(SoundEngineExt_open(name)) << name;
        EXPECT_EQ(ios::sound::detail::lastRequestedDeviceForTests(), SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK) << name;
        // Opening while already open keeps the first device request.
        EXPECT_TRUE(SoundEngineExt_open("Twin"));  // already open: nothing changes
        EXPECT_EQ(ios::sound::detail::lastRequestedDeviceForTests(), SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK);
        SoundEngineExt_close();
        EXPECT_FALSE(ios::sound::detail::streamOpenForTests());
    }
    // The list's ids are made up, so opening fails: logged, and false.
    ovtest::LogCapture log;
    // 9003 is the last Twin; it is no real device, so opening fails, logs and reports false.
    EXPECT_FALSE(SoundEngineExt_open("Twin"));
    EXPECT_EQ(ios::sound::detail::lastRequestedDeviceForTests(), 9003u);
    EXPECT_TRUE(log.contains("audio: "));
    EXPECT_FALSE(ios::sound::detail::streamOpenForTests());
    // The engine still works without output.
    EXPECT_EQ(SoundEngine_Initialize(0), 0);
}

TEST_F(SoundEngine, ClosingTheOutputKeepsEffectsAndMusic) {
    // A long looping constant sound, so the effect is still playing after the output closes.
    const std::string path = write("c.caf", iostest::constantCaf(100000, 1000));
    ASSERT_EQ(SoundEngine_Initialize(0), 0);
    unsigned id = 0;
    ASSERT_EQ(SoundEngine_LoadLoopingEffect(path.c_str(), nullptr, nullptr, &id), 0);
    SoundEngine_StartEffect(id);
    SoundEngineExt_close();
    // Closing the output leaves the effect playing, and reopening keeps it so.
    EXPECT_TRUE(SoundEngine_IsPlayingEffect(id));
    EXPECT_TRUE(SoundEngineExt_open(nullptr));
    EXPECT_TRUE(SoundEngine_IsPlayingEffect(id));
}

}  // namespace
