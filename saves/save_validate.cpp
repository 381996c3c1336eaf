// The checks a save image must pass before the launcher stores it, and whether
// its suspended run can be continued.
#include "saves/save_store.h"
#include "saves/save_words.h"

#include <cstring>
#include <string>

#include "game/save_rules.h"

namespace ov {

namespace {
using namespace save_words;

constexpr int32_t kMaxScore = 99999;

bool inRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// What would break the file as a whole; the first failure names itself. The
// order of the high scores is not checked: the game keeps a list that is out
// of order as it stands and plays on with it.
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
    const int32_t flag = i32(b, kContinue);
    if (flag != 0 && flag != 1)
        return "The \"suspended game\" flag has an impossible value (" + std::to_string(flag) + ").";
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
    // Whether the run can be continued is the game's own rule, so the launcher
    // offers exactly the runs the game will play on with.
    if (info.suspended) {
        SaveImage image;
        std::memcpy(&image, b.data(), sizeof image);
        info.suspendedProblem = savefile::suspendedRunProblem(image);
        info.suspended = info.suspendedProblem.empty();
    }
    return info;
}

}  // namespace ov
