// The save rules as one table: each row changes a valid image at one boundary
// and names the sentence it must (or must not) produce: a problem of the whole
// file, or a reason its suspended run cannot be continued (the file stays valid).
#include "saves_testing.h"

#include <cmath>
#include <functional>
#include <limits>

namespace ovtest {
namespace {

// One row of the table: the test builds an image, lets change edit its bytes in place, parses it
// and compares the result with the two expected sentences. Validity is not stored in the row but
// derived from it, so a row with an empty error must parse as valid, and a suspended row with an
// empty run must still be offered as suspended.
struct Rule {
    const char* name;
    bool suspended;  // start from the suspended image (checks 6-13 run)
    std::function<void(std::vector<uint8_t>&)> change;
    const char* error;  // "" = still valid
    const char* run = "";  // why the suspended run cannot be continued; "" = it can (or there is none)
};

// Non-finite values for the rows that must reject, or must deliberately ignore, a float word; the
// meteor distance row negates kInf to cover minus infinity as well.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Both helpers take a word index, not a byte offset: a 676-byte save is 169 such words, which is
// why the NaN row for flag 0 loops up to 169.
void setI(std::vector<uint8_t>& b, size_t w, int32_t v) { sw::setI32(b, w, v); }
void setF(std::vector<uint8_t>& b, size_t w, float v) { sw::setF32(b, w, v); }

// Meteor k in flight at (0, 0, z) with a usable spin axis.
void flying(std::vector<uint8_t>& b, size_t k, uint32_t type, float speed, float z) {
    // m is the first word of meteor k's record; every field below is written relative to it, so
    // one record can be prepared without touching its neighbours.
    const size_t m = sw::kMeteoFirst + sw::kMeteorWords * k;
    sw::setU32(b, m, 1);
    // The type word is the colour: the rows pass 1 for a valid flight and 2 for the impossible
    // colour.
    sw::setU32(b, m + 1, type);
    setF(b, m + 2, z);
    // This is the field the "never arrives" row sets to 0; with 0.02 and the same start z the
    // "meteor in flight" row stays valid, so that run is rejected for its speed alone.
    setF(b, m + 3, speed);
    setF(b, m + 6, z);
    setF(b, m + 8, 1.0f);
    setF(b, m + 13, 0.2f);
}

// The first nine rows start from a file without a suspended run and touch only the scores and the
// flag. Rows from "level 1" on start suspended, and all but one leave error empty, so their
// problem appears only in run while the file stays valid. "first failure wins" breaks word 0 and
// word 5 together but expects only the last-score sentence, while the separate run check still
// reports the level.
const Rule kRules[] = {
    {"last score 99999", false, [](auto& b) { setI(b, 0, 99999); }, ""},
    {"last score -1", false, [](auto& b) { setI(b, 0, -1); }, "The last score (-1) is not between 0 and 99999."},
    {"last score 100000", false, [](auto& b) { setI(b, 0, 100000); },
     "The last score (100000) is not between 0 and 99999."},
    {"high score 1 too big", false, [](auto& b) { setI(b, 1, 100000); },
     "High score 1 (100000) is not between 0 and 99999."},
    {"high score 5 negative", false, [](auto& b) { setI(b, 5, -7); }, "High score 5 (-7) is not between 0 and 99999."},
    {"equal neighbours", false, [](auto& b) { setI(b, 1, 500); setI(b, 2, 500); setI(b, 3, 400); setI(b, 4, 0); setI(b, 5, 0); }, ""},
    // The game plays on with a list out of order, so the file is not broken.
    {"unordered", false, [](auto& b) { setI(b, 1, 400); setI(b, 2, 500); setI(b, 3, 0); setI(b, 4, 0); setI(b, 5, 0); }, ""},
    {"flag 2", false, [](auto& b) { setI(b, 6, 2); }, "The \"suspended game\" flag has an impossible value (2)."},
    {"flag 0 with NaNs after it", false, [](auto& b) { for (size_t w = 7; w < 169; ++w) setF(b, w, kNaN); }, ""},
    {"level 1", true, [](auto& b) { setI(b, sw::kCoreLevel, 1); }, ""},
    {"level 99", true, [](auto& b) { setI(b, sw::kCoreLevel, 99); }, ""},
    {"level 0", true, [](auto& b) { setI(b, sw::kCoreLevel, 0); },
     "", "The suspended game's level (0) is not between 1 and 99."},
    {"level 100", true, [](auto& b) { setI(b, sw::kCoreLevel, 100); },
     "", "The suspended game's level (100) is not between 1 and 99."},
    {"run score 100000", true, [](auto& b) { setI(b, sw::kCoreScore, 100000); },
     "", "The suspended game's score (100000) is not between 0 and 99999."},
    {"catches negative", true, [](auto& b) { setI(b, sw::kCoreCount, -1); }, "", "The suspended game's hit counters are negative."},
    {"misses negative", true, [](auto& b) { setI(b, sw::kCoreMiss, -1); }, "", "The suspended game's hit counters are negative."},
    {"chicks negative", true, [](auto& b) { setI(b, sw::kHiyoko, -1); }, "", "The suspended game's chick counter is negative."},
    {"life 1000", true, [](auto& b) { setF(b, sw::kCoreLife, 1000.0f); }, ""},
    {"life -1000", true, [](auto& b) { setF(b, sw::kCoreLife, -1000.0f); }, ""},
    {"life 1000.5", true, [](auto& b) { setF(b, sw::kCoreLife, 1000.5f); }, "", "The suspended game's life value is impossible."},
    {"life NaN", true, [](auto& b) { setF(b, sw::kCoreLife, kNaN); }, "", "The suspended game's life value is impossible."},
    {"core axis infinite", true, [](auto& b) { setF(b, sw::kCoreAxis, kInf); },
     "", "The suspended game's core data contains an invalid number."},
    {"last matrix word NaN", true, [](auto& b) { setF(b, 46, kNaN); },
     "", "The suspended game's core data contains an invalid number."},
    {"core stat not checked", true, [](auto& b) { setF(b, 7, kNaN); }, ""},
    {"radian NaN", true, [](auto& b) { setF(b, sw::kMeteoRadian, kNaN); },
     "", "The suspended game's meteor data contains an invalid number."},
    {"meteor 7 size NaN", true, [](auto& b) { setF(b, 55 + 14 * 7 + 13, kNaN); },
     "", "The suspended game's meteor data contains an invalid number."},
    {"meteor 0 dist infinite", true, [](auto& b) { setF(b, 57, -kInf); },
     "", "The suspended game's meteor data contains an invalid number."},
    {"meteor stat and type not checked", true, [](auto& b) { setF(b, 55, kNaN); setF(b, 56, kNaN); setF(b, 52, kNaN); setF(b, 54, kNaN); }, ""},
    {"zoom -10000", true, [](auto& b) { setF(b, sw::kCamz, -10000.0f); }, ""},
    {"zoom 10000.001", true, [](auto& b) { setF(b, sw::kCamz, 10000.001f); }, "", "The suspended game's camera zoom is impossible."},
    {"zoom NaN", true, [](auto& b) { setF(b, sw::kCamz, kNaN); }, "", "The suspended game's camera zoom is impossible."},
    {"first failure wins", true, [](auto& b) { setI(b, 0, -1); setI(b, 5, 100000); setI(b, sw::kCoreLevel, 0); },
     "The last score (-1) is not between 0 and 99999.", "The suspended game's level (0) is not between 1 and 99."},
    // Runs the launcher used to offer and the game then dropped.
    {"spin axis too small", true, [](auto& b) { setF(b, sw::kCoreAxis + 1, 1e-7f); }, "",
     "The suspended game's spin axis is zero or out of range."},
    {"damping above 1", true, [](auto& b) { setF(b, sw::kCoreRot + 1, 1.01f); }, "",
     "The suspended game's spin speed or damping of channel 0 is out of range."},
    {"matrix entry 2.5", true, [](auto& b) { setF(b, sw::kCoreRotMtx + 3, 2.5f); }, "",
     "The suspended game's rotation matrices are not rotations."},
    {"meteor in flight coloured 2", true, [](auto& b) { flying(b, 2, 2, 0.02f, 3.0f); }, "",
     "The suspended game's meteor in flight has the impossible colour 2."},
    {"meteor in flight that never arrives", true, [](auto& b) { flying(b, 3, 1, 0.0f, 3.0f); }, "",
     "The suspended game's meteor in flight never reaches the core."},
    {"meteor in flight", true, [](auto& b) { flying(b, 3, 1, 0.02f, 3.0f); }, ""},
    {"dead core", true, [](auto& b) { setI(b, sw::kCore, 5); }, "", "The suspended game's core is dead."},
    // Runs the game plays on with: a launch word that is no state restarts the
    // launch timer, and counters at their limit stop there.
    {"launch word 7", true, [](auto& b) { setI(b, sw::kMeteoLaunch, 7); }, ""},
    {"counters at the int32 limit", true, [](auto& b) {
         // 2147483647 is INT32_MAX, the largest value these words can hold; the row expects no
         // error, so a counter at its limit is not taken for a negative or broken one.
         for (size_t w : {sw::kCoreCount, sw::kCoreMiss, sw::kHiyoko, sw::kMeteo}) setI(b, w, 2147483647);
     }, ""},
};

class SaveRules : public ::testing::TestWithParam<Rule> {};

// Each row runs once through the parser. The four expectations tie error to valid and run to
// suspended, so a row cannot pass by getting a sentence right and the matching flag wrong.
TEST_P(SaveRules, GiveTheirSentence) {
    const Rule& r = GetParam();
    // Suspended rows need the image that holds a run to continue; the others start from the
    // scores-only image, whose flag is 0, so its run words are not checked.
    std::vector<uint8_t> b = r.suspended ? suspendedImage() : scoresImage(10);
    r.change(b);
    const ov::SaveInfo info = ov::SaveStore::parse(b);
    EXPECT_EQ(info.error, r.error);
    EXPECT_EQ(info.valid, std::string(r.error).empty());
    EXPECT_EQ(info.suspendedProblem, r.run);
    // Suspended is expected only when the image had a run and the row gives no reason against
    // continuing it.
    EXPECT_EQ(info.suspended, r.suspended && std::string(r.run).empty());
}

INSTANTIATE_TEST_SUITE_P(Table, SaveRules, ::testing::ValuesIn(kRules),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so every
                             // other byte becomes '_': "last score -1" turns into "last_score__1".
                             // The unsigned char cast keeps isalnum defined for bytes above 127.
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// 675 and 677 sit one byte either side of the only accepted size. The 0x11 fill would give
// non-zero numbers if any word were read, so the zero scores show that nothing is decoded from a
// file of the wrong size.
TEST(SaveParse, WrongSizeLeavesNumbersZero) {
    for (size_t size : {0u, 675u, 677u}) {
        std::vector<uint8_t> b(size, 0x11);
        const ov::SaveInfo info = ov::SaveStore::parse(b);
        EXPECT_FALSE(info.valid);
        EXPECT_EQ(info.error, "The save has " + std::to_string(size) + " bytes; a Orvanta save has exactly 676.");
        EXPECT_EQ(info.lastScore, 0);
        EXPECT_EQ(info.highScores[0], 0);
    }
}

// Three changes at once: a high score out of range (the file becomes invalid), a camera zoom out
// of range (the run problem) and a chick count that is itself valid. The summary must still carry
// every number from the image, including the rejected ones.
TEST(SaveParse, FillsTheSummaryAlsoWhenACheckFails) {
    std::vector<uint8_t> b = suspendedImage();
    sw::setI32(b, sw::kHiyoko, 4);
    sw::setF32(b, sw::kCamz, 1e9f);
    sw::setI32(b, sw::kHiscore + 4, 100000);
    const ov::SaveInfo info = ov::SaveStore::parse(b);
    EXPECT_FALSE(info.valid);
    // 120, 3, 2500 and 80 are the values suspendedImage stores; only the three words set above
    // differ from that image.
    EXPECT_EQ(info.lastScore, 120);
    EXPECT_EQ(info.highScores[4], 100000);
    EXPECT_FALSE(info.suspended);
    EXPECT_EQ(info.suspendedProblem, "The suspended game's camera zoom is impossible.");
    EXPECT_EQ(info.level, 3);
    EXPECT_EQ(info.score, 2500);
    EXPECT_FLOAT_EQ(info.life, 80.0f);
    EXPECT_FLOAT_EQ(info.cameraZoom, 1e9f);
    EXPECT_EQ(info.chick, 4);
}

}  // namespace
}  // namespace ovtest
