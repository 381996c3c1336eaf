#pragma once
// A decoded sound: interleaved stereo 16-bit samples, played frame by frame at
// 44100 Hz whatever rate the file had. Shared between the cache, effects and
// music tracks and never modified after decoding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ios::sound {

struct Pcm {
    std::vector<int16_t> samples;  // left, right, left, right, ...
    size_t frames() const { return samples.size() / 2; }
};

using PcmRef = std::shared_ptr<const Pcm>;

}  // namespace ios::sound
