// The checks a save image must pass before the launcher stores it.
#include "saves/save_store.h"
#include "saves/save_words.h"

#include <cmath>
#include <string>

namespace ov {

namespace {
using namespace save_words;

constexpr int32_t kMaxScore = 99999;

bool inRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Fills the numbers from the image, then runs the checks in order; the first
// failure names itself and ends validation.
std::string firstProblem(const std::vector<uint8_t>& b) {
    const int32_t last = i32(b, kScore);
    if (!inRange(last, 0, kMaxScore))
        return "The last score (" + std::to_string(last) + ") is not between 0 and 99999.";
    for (size_t k = 1; k <= 5; ++k) {
        const int32_t v = i32(b, kHiscore + k - 1);
        if (!inRange(v, 0, kMaxScore))
            return "High score " + std::to_string(k) + " (" + std::to_string(v) +
                   ") is not between 0 and 99999.";
    }
    for (size_t k = 1; k <= 4; ++k) {
        const int32_t a = i32(b, kHiscore + k - 1), next = i32(b, kHiscore + k);
        if (a < next)
            return "The high scores are not in descending order (" + std::to_string(a) + " before " +
                   std::to_string(next) + ").";
    }
    const int32_t flag = i32(b, kContinue);
    if (flag != 0 && flag != 1)
        return "The \"suspended game\" flag has an impossible value (" + std::to_string(flag) + ").";
    if (flag == 0) return {};

    const int32_t level = i32(b, kCoreLevel);
    if (!inRange(level, 1, 99))
        return "The suspended game's level (" + std::to_string(level) + ") is not between 1 and 99.";
    const int32_t score = i32(b, kCoreScore);
    if (!inRange(score, 0, kMaxScore))
        return "The suspended game's score (" + std::to_string(score) + ") is not between 0 and 99999.";
    if (i32(b, kCoreCount) < 0 || i32(b, kCoreMiss) < 0) return "The suspended game's hit counters are negative.";
    if (i32(b, kHiyoko) < 0) return "The suspended game's chick counter is negative.";
    const float life = f32(b, kCoreLife);
    if (!std::isfinite(life) || std::fabs(life) > 1000.0f) return "The suspended game's life value is impossible.";
    for (size_t w = kCoreAxis; w < kCoreLife; ++w)
        if (!std::isfinite(f32(b, w))) return "The suspended game's core data contains an invalid number.";
    bool meteorsFinite = std::isfinite(f32(b, kMeteoRadian));
    for (size_t k = 0; k < kMeteors && meteorsFinite; ++k) {
        const size_t first = kMeteoFirst + kMeteorWords * k + kMeteorDist;
        for (size_t w = first; w < first + kMeteorFloats; ++w)
            if (!std::isfinite(f32(b, w))) meteorsFinite = false;
    }
    if (!meteorsFinite) return "The suspended game's meteor data contains an invalid number.";
    const float zoom = f32(b, kCamz);
    if (!std::isfinite(zoom) || std::fabs(zoom) > 10000.0f) return "The suspended game's camera zoom is impossible.";
    return {};
}

}  // namespace

SaveInfo SaveStore::parse(const std::vector<uint8_t>& b) {
    SaveInfo info;
    if (b.size() != kSize) {
        info.error = "The save has " + std::to_string(b.size()) + " bytes; a Orvanta save has exactly 676.";
        return info;
    }
    info.lastScore = i32(b, kScore);
    for (size_t k = 0; k < 5; ++k) info.highScores[k] = i32(b, kHiscore + k);
    info.suspended = i32(b, kContinue) == 1;
    info.level = i32(b, kCoreLevel);
    info.score = i32(b, kCoreScore);
    info.count = i32(b, kCoreCount);
    info.miss = i32(b, kCoreMiss);
    info.life = f32(b, kCoreLife);
    info.cameraZoom = f32(b, kCamz);
    info.chick = i32(b, kHiyoko);
    info.error = firstProblem(b);
    info.valid = info.error.empty();
    return info;
}

}  // namespace ov
