#pragma once
// The sound engine's state and its mixing step as pure functions over it, so
// that tables can check every rule without an audio device. The engine keeps
// one MixerState behind its mutex; the audio callback mixes under that mutex.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "ios/sound/pcm.h"

namespace ios::sound {

constexpr int kMusicSlots = 7;
constexpr int kOutputRate = 44100;
constexpr int kBytesPerFrame = 8;  // two 32-bit float samples

struct Effect {
    PcmRef pcm;
    bool loop = false;
    bool playing = false;
    uint64_t position = 0;  // frame index
    float level = 1.0f;
};

struct MusicTrack {
    PcmRef pcm;  // may be empty: a failed load leaves the slot silent
    bool playing = false;
    uint64_t position = 0;
    float volume = 1.0f;
};

struct MixerState {
    std::map<uint32_t, Effect> effects;  // by identifier, mixed in ascending order
    std::array<std::unique_ptr<MusicTrack>, kMusicSlots> music;
    float master = 1.0f;      // the game's master volume
    float userMaster = 1.0f;  // the user's volumes
    float userMusic = 1.0f;
    float userSfx = 1.0f;
    bool muted = false;
};

// Adds `frames` stereo frames of every playing effect and music track to `out`
// (2 x frames floats, which the caller has zeroed) and advances their
// positions. One-shot effects stop at their end (also exactly at the end of
// the buffer); looping effects and music wrap. Muted, everything adds silence
// but positions move on as if heard. No clamping here.
void mixFrames(MixerState& state, float* out, size_t frames);

// Clamps every sample to -1 .. 1.
void clampSamples(float* samples, size_t count);

}  // namespace ios::sound
