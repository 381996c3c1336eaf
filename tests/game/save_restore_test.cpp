// Saves from outside, damaged at random: whatever the load rules let through
// must restore and play on with finite numbers, a core that comes into play
// and meteors that launch and fly (and, in the sanitizer build, without
// reading out of bounds or overflowing a counter).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "game_env.h"
#include "save_restore_body.h"

namespace {

class SaveRestore : public gametest::GameTest {};

SaveImage suspendedRun() {
    SaveImage s{};
    s.iscontinue = 1;
    s.core.stat = 1;
    s.core.axis[1] = 1;
    s.core.level = 3;
    s.core.life = 40;
    s.core.rotMtx[0][0] = s.core.rotMtx[0][5] = s.core.rotMtx[0][10] = s.core.rotMtx[0][15] = 1;
    s.core.rotMtx[1][0] = s.core.rotMtx[1][5] = s.core.rotMtx[1][10] = s.core.rotMtx[1][15] = 1;
    s.meteo.launch = -1;
    for (int k = 0; k < 8; ++k) {
        MeteoSaveInfo& m = s.meteo.meteo[k];
        m = {k < 3 ? 1u : 5u, static_cast<uint32_t>(k & 1), 3.0f, 0.02f, {0, 2.1f, 2.1f}, {0, 1, 0}, {0, 0.1f, 0.2f}, 0.2f};
    }
    s.camz = 12;
    return s;
}

TEST_F(SaveRestore, DamagedSavesRestoreOrAreRefused) {
    std::mt19937 rng(20260101);
    const SaveImage base = suspendedRun();
    ASSERT_TRUE(gametest::playSave(reinterpret_cast<const uint8_t*>(&base), sizeof base));
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(&base), reinterpret_cast<const uint8_t*>(&base) + sizeof base);
        const int flips = 1 + static_cast<int>(rng() % 8);
        for (int i = 0; i < flips; ++i) {
            const size_t at = 24 + rng() % (bytes.size() - 24);  // the suspended run's words
            bytes[at] = (rng() % 4 == 0) ? 0xFF : static_cast<uint8_t>(bytes[at] ^ (1u << (rng() % 8)));
        }
        if (round % 50 == 0) bytes.resize(rng() % bytes.size());
        const char* problem = gametest::playSaveProblem(bytes.data(), bytes.size());
        ASSERT_EQ(problem, nullptr) << "round " << round << ": " << problem;
    }
}

}  // namespace
