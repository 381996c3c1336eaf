/*
 * Tests the mixer core directly. A MixerState holds effects by id and music tracks by slot, each
 * pointing at shared interleaved stereo PCM, and mixFrames writes the scaled sum of all playing
 * voices into a float buffer while advancing each voice's position. Samples are scaled by 1/32768
 * and by the product of the gains that apply, and clampSamples runs as a separate pass. One-shot
 * effects stop at their end, looping effects and music wrap, and muting silences the output while
 * positions keep moving.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ios/sound/mixer.h"

using namespace ios::sound;

namespace {

// Samples are taken as interleaved left and right values.
PcmRef stereo(std::vector<int16_t> samples) {
    auto p = std::make_shared<Pcm>();
    p->samples = std::move(samples);
    return p;
}

// Frames times two values, so each frame holds the same value on both sides.
PcmRef constant(size_t frames, int16_t value) { return stereo(std::vector<int16_t>(frames * 2, value)); }

// Left channel of a mix of `frames` frames.
std::vector<float> mixLeft(MixerState& s, size_t frames, bool clamp = true) {
    // The buffer starts at zero for mixFrames to fill.
    std::vector<float> out(frames * 2, 0.0f);
    mixFrames(s, out.data(), frames);
    // Clamping is optional, so tests can see raw sums.
    if (clamp) clampSamples(out.data(), out.size());
    std::vector<float> left;
    // Even indices hold the left channel.
    for (size_t i = 0; i < frames; ++i) left.push_back(out[2 * i]);
    return left;
}

// Builds an effect already playing from its start, one-shot unless loop is set.
Effect playing(PcmRef pcm, bool loop = false) {
    Effect e;
    e.pcm = std::move(pcm);
    e.loop = loop;
    e.playing = true;
    return e;
}

TEST(Mixer, OneShotPlaysItsFramesThenSilenceAndStops) {
    MixerState s;
    s.effects[1] = playing(constant(1000, 16384));
    auto left = mixLeft(s, 3000);
    // 16384 / 32768 is 0.5 for each of the 1000 frames.
    for (size_t i = 0; i < 1000; ++i) ASSERT_FLOAT_EQ(left[i], 0.5f) << i;
    for (size_t i = 1000; i < 3000; ++i) ASSERT_EQ(left[i], 0.0f) << i;
    // Reaching the end stops a one-shot.
    EXPECT_FALSE(s.effects[1].playing);
}

TEST(Mixer, OneShotEndingExactlyAtTheBufferEndIsStopped) {
    MixerState s;
    s.effects[1] = playing(constant(512, 1000));
    mixLeft(s, 512);
    // The effect is stopped even though no frame past its end was asked for, and its position
    // stays at 512 rather than resetting.
    EXPECT_FALSE(s.effects[1].playing);
    EXPECT_EQ(s.effects[1].position, 512u);
}

TEST(Mixer, LoopsWrapToTheirStart) {
    MixerState s;
    s.effects[3] = playing(stereo({1000, 0, 2000, 0, 3000, 0}), true);
    // Seven frames of a three-frame loop run 1, 2, 3, 1, 2, 3, 1, which leaves the position at 1.
    auto left = mixLeft(s, 7);
    const float k = 1.0f / 32768.0f;
    const std::vector<float> expected{1000 * k, 2000 * k, 3000 * k, 1000 * k, 2000 * k, 3000 * k, 1000 * k};
    for (size_t i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(left[i], expected[i]) << i;
    EXPECT_TRUE(s.effects[3].playing);
    EXPECT_EQ(s.effects[3].position, 1u);
}

TEST(Mixer, MusicAlwaysLoopsAndKeepsItsPosition) {
    // Music has no loop flag yet wraps: five frames of a two-frame track leave the position at 1,
    // and out[4] is the left of the third frame mixed, the first frame again.
    MixerState s;
    s.music[4] = std::make_unique<MusicTrack>();
    s.music[4]->pcm = stereo({100, 200, 300, 400});
    s.music[4]->playing = true;
    std::vector<float> out(10, 0.0f);
    mixFrames(s, out.data(), 5);
    const float k = 1.0f / 32768.0f;
    EXPECT_FLOAT_EQ(out[0], 100 * k);
    EXPECT_FLOAT_EQ(out[1], 200 * k);
    EXPECT_FLOAT_EQ(out[2], 300 * k);
    EXPECT_FLOAT_EQ(out[4], 100 * k);
    EXPECT_EQ(s.music[4]->position, 1u);
}

TEST(Mixer, LeftAndRightStayApart) {
    MixerState s;
    s.effects[1] = playing(stereo({8192, -8192}));
    std::vector<float> out(2, 0.0f);
    mixFrames(s, out.data(), 1);
    // 8192 / 32768 is 0.25, with each channel keeping its own sign.
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], -0.25f);
}

// One row of gains, with the left output an effect and a music track should each give for
// full-scale samples.
struct GainCase {
    const char* what;
    float master, userMaster, userMusic, userSfx, level, volume;
    float effectOut, musicOut;  // for full-scale 32767 samples
};

TEST(Mixer, GainsMultiply) {
    // 32767 / 32768 is just under 1, and half of it rounds to 0.499985.
    const float full = 32767.0f / 32768.0f;
    // Effects take game master, user master, user effect volume and level; music takes game
    // master, user master, user music volume and track volume. So the master-and-level row gives
    // 0.25 for the effect but 0.5 for music.
    const GainCase cases[] = {
        {"unity", 1, 1, 1, 1, 1, 1, full, full},
        {"user master half", 1, 0.5f, 1, 1, 1, 1, 0.499985f, 0.499985f},
        {"sfx half", 1, 1, 1, 0.5f, 1, 1, 0.499985f, full},
        {"music quarter", 1, 1, 0.25f, 1, 1, 1, full, full * 0.25f},
        {"game master and level", 0.5f, 1, 1, 1, 0.5f, 1, full * 0.25f, full * 0.5f},
        {"track volume", 1, 1, 1, 1, 1, 0.1f, full, full * 0.1f},
        {"silent", 0, 1, 1, 1, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        MixerState s;
        s.master = c.master;
        s.userMaster = c.userMaster;
        s.userMusic = c.userMusic;
        s.userSfx = c.userSfx;
        s.effects[1] = playing(constant(4, 32767));
        s.effects[1].level = c.level;
        auto effectOnly = mixLeft(s, 1);
        EXPECT_NEAR(effectOnly[0], c.effectOut, 1e-6) << c.what;
        // The same state and gains are reused for a music-only mix.
        s.effects.clear();
        s.music[0] = std::make_unique<MusicTrack>();
        s.music[0]->pcm = constant(4, 32767);
        s.music[0]->playing = true;
        s.music[0]->volume = c.volume;
        auto musicOnly = mixLeft(s, 1);
        EXPECT_NEAR(musicOnly[0], c.musicOut, 1e-6) << c.what;
    }
}

TEST(Mixer, SumsAreClampedOnlyAfterMixing) {
    MixerState s;
    s.effects[1] = playing(constant(4, 32767));
    s.effects[2] = playing(constant(4, 32767));
    // Two voices at 32767 and three at -32768 sum to -32770.
    s.effects[3] = playing(constant(4, -32768));  // brings the sum back in range
    s.effects[4] = playing(constant(4, -32768));
    s.effects[5] = playing(constant(4, -32768));
    std::vector<float> out(8, 0.0f);
    mixFrames(s, out.data(), 4);
    // -32770 / 32768 lies below -1 before clamping.
    EXPECT_NEAR(out[0], -32770.0f / 32768.0f, 1e-6);  // not clamped yet
    clampSamples(out.data(), out.size());
    EXPECT_EQ(out[0], -1.0f);

    MixerState loud;
    loud.effects[1] = playing(constant(4, 32767));
    loud.effects[2] = playing(constant(4, 32767));
    // Two full-scale voices sum to nearly 2.0, which clamps to 1.0.
    EXPECT_EQ(mixLeft(loud, 1)[0], 1.0f);
}

TEST(Mixer, MutingSilencesButPositionsMoveOn) {
    MixerState s;
    s.muted = true;
    s.effects[1] = playing(constant(100, 20000));
    s.effects[2] = playing(constant(30, 20000), true);
    s.music[6] = std::make_unique<MusicTrack>();
    s.music[6]->pcm = constant(40, 20000);
    s.music[6]->playing = true;
    auto left = mixLeft(s, 60);
    for (float v : left) ASSERT_EQ(v, 0.0f);
    // The one-shot moved on 60 frames while muted.
    EXPECT_EQ(s.effects[1].position, 60u);
    EXPECT_EQ(s.effects[2].position, 30u);  // wrapped once: frame 0 taken at 30, then 29 more
    // The 40-frame music wrapped after 40 frames and is 20 frames into its second pass.
    EXPECT_EQ(s.music[6]->position, 20u);
    s.muted = false;
    auto after = mixLeft(s, 1);
    EXPECT_GT(after[0], 0.0f);
    // One unmuted frame moves the one-shot to 61.
    EXPECT_EQ(s.effects[1].position, 61u);
}

TEST(Mixer, VolumeChangesTakeEffectAtTheNextBuffer) {
    MixerState s;
    s.music[0] = std::make_unique<MusicTrack>();
    s.music[0]->pcm = constant(1000, 16384);
    s.music[0]->playing = true;
    const float steps[] = {1.0f, 0.5f, 0.25f, 0.0f, 0.75f};
    for (float v : steps) {
        s.music[0]->volume = v;
        auto left = mixLeft(s, 64);
        // Every frame of this buffer is 0.5 scaled by the volume set just before it.
        for (float x : left) ASSERT_FLOAT_EQ(x, 0.5f * v) << v;
    }
    // Five buffers of 64 frames, 320 in total, all advanced the music.
    EXPECT_EQ(s.music[0]->position, 64u * 5u);
}

TEST(Mixer, StoppedPausedAndSoundlessVoicesAddNothing) {
    MixerState s;
    s.effects[1] = playing(constant(10, 1000));
    // Set to stopped after building, though it has a sound.
    s.effects[1].playing = false;
    s.effects[2] = playing(nullptr);
    s.effects[3] = playing(stereo({}));
    // Music with no pcm, as a failed load leaves it.
    s.music[1] = std::make_unique<MusicTrack>();  // no sound: a failed load
    s.music[1]->playing = true;
    s.music[2] = std::make_unique<MusicTrack>();
    s.music[2]->pcm = constant(10, 1000);  // paused
    auto left = mixLeft(s, 16);
    for (float v : left) ASSERT_EQ(v, 0.0f);
    // Neither the stopped effect nor the paused music moved.
    EXPECT_EQ(s.effects[1].position, 0u);
    EXPECT_EQ(s.music[2]->position, 0u);
}

}  // namespace
