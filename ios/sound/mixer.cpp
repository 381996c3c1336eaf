/*
 * Adds every playing effect and music track into an interleaved stereo float buffer, so out must
 * already hold its starting values. Effects stop at their end unless looping, while music always
 * wraps. clampSamples is a separate step that limits the sum to [-1, 1].
 */
#include "ios/sound/mixer.h"

namespace ios::sound {

namespace {

constexpr float kScale = 1.0f / 32768.0f;

// One voice into the buffer. Returns false when a one-shot voice ended.
bool mixVoice(const Pcm& pcm, bool wrap, uint64_t& position, float gain, float* out, size_t frames) {
    const uint64_t count = pcm.frames();
    const int16_t* s = pcm.samples.data();
    const float g = gain * kScale;
    for (size_t i = 0; i < frames; ++i) {
        uint64_t take;
        if (position < count) {
            take = position++;
        } else if (wrap) {
            take = 0;
            position = 1;
        } else {
            // Frames after the end of a one-shot voice keep whatever out already held.
            return false;
        }
        out[2 * i] += s[2 * take] * g;
        out[2 * i + 1] += s[2 * take + 1] * g;
    }
    // With count 100, position 98 and 4 frames, the voice returns false at i=2. A voice that ends
    // exactly on its last frame also returns false, with position equal to count.
    return wrap || position < count;
}

}  // namespace

void mixFrames(MixerState& state, float* out, size_t frames) {
    // Muting zeroes the gain but voices still advance.
    const float common = state.muted ? 0.0f : state.master * state.userMaster;
    const float ge = state.userSfx * common;
    const float gm = state.userMusic * common;
    for (auto& [id, e] : state.effects) {
        if (!e.playing || !e.pcm || e.pcm->frames() == 0) continue;
        if (!mixVoice(*e.pcm, e.loop, e.position, e.level * ge, out, frames)) e.playing = false;
    }
    for (auto& slot : state.music) {
        if (!slot || !slot->playing || !slot->pcm || slot->pcm->frames() == 0) continue;
        mixVoice(*slot->pcm, true, slot->position, slot->volume * gm, out, frames);
    }
}

void clampSamples(float* samples, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (samples[i] > 1.0f) samples[i] = 1.0f;
        else if (samples[i] < -1.0f) samples[i] = -1.0f;
    }
}

}  // namespace ios::sound
