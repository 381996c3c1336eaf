// The game-over total and the table of the five best totals.
#include <algorithm>

#include "game/save_file.h"
#include "support/config.h"

namespace savefile {

int32_t gameOverTotal(int64_t score, int64_t levelBonus, int64_t chickBonus) {
    // Each part is at most a 32-bit value, so the 64-bit sum cannot overflow.
    const int64_t total = score + levelBonus + chickBonus;
    return static_cast<int32_t>(std::clamp<int64_t>(total, 0, 99999));
}

bool highScoresFrozen(const ov::EnhancementsCfg& e) {
    return e.infinite_life || e.start_level > 1 || e.slow_motion;
}

int insertHighScore(int32_t hiScores[5], int32_t total) {
    for (int i = 0; i < 5; ++i) {
        if (hiScores[i] <= total) {
            for (int j = 4; j > i; --j) hiScores[j] = hiScores[j - 1];
            hiScores[i] = total;
            return i;
        }
    }
    return -1;
}

}  // namespace savefile
