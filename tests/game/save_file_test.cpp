// The save file: every field's word, reads of every size, round trips of the
// core's record, the rules a loaded save must pass, the best totals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "game/save_file.h"
#include "game_env.h"
#include "log_capture.h"
#include "saves/save_store.h"
#include "support/config.h"
#include "support/fileio.h"
#include "support/kept_copies.h"
#include "testkit.h"

namespace {

// Reads the w-th 4-byte word of the image's raw bytes; memcpy copies through bytes, so no
// misaligned or differently typed pointer is dereferenced. For example, w = 168 reads bytes 672 to
// 675.
uint32_t word(const SaveImage& s, int w) {
    uint32_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&s) + 4 * w, 4);
    return v;
}

// Reinterprets the bit pattern as a float without numeric conversion, so exact encodings such as
// -0.0 or a subnormal can be built from their bits.
float asFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Word layout: score is word 0; the five high scores are words 1-5; the continue flag is word 6;
// the core record is words 7-51 (45 words); meteor count, radian and launch are 52-54; eight
// 14-word meteor records fill 55-166; chicks are 167 and camera z is 168. In a meteor record, stat
// is offset 0, type 1, rot 10-12 and size 13.
TEST(SaveLayout, EveryFieldSitsAtItsWord) {
    SaveImage s{};
    s.score = 101;
    s.hiscore[2] = 102;
    s.iscontinue = 1;
    s.core.stat = 103;
    s.core.axis[2] = 1.5f;
    s.core.rot[1][1] = 2.5f;
    s.core.rotMtx[1][15] = 3.5f;
    s.core.life = 4.5f;
    s.core.level = 104;
    s.core.score = 105;
    s.core.count = 106;
    s.core.miss = 107;
    s.meteo.count = 108;
    s.meteo.radian = 5.5f;
    s.meteo.launch = -1;
    s.meteo.meteo[3].stat = 109;
    s.meteo.meteo[3].type = 110;
    s.meteo.meteo[7].size = 6.5f;
    s.meteo.meteo[7].rot[2] = 7.5f;
    s.hiyoko = 111;
    s.camz = 12.5f;
    const struct {
        int w;
        uint32_t bits;
    } expect[] = {
        {0, 101}, {3, 102}, {6, 1}, {7, 103}, {10, 0x3FC00000}, {14, 0x40200000}, {46, 0x40600000},
        {47, 0x40900000}, {48, 104}, {49, 105}, {50, 106}, {51, 107}, {52, 108}, {53, 0x40B00000},
        {54, 0xFFFFFFFF}, {55 + 14 * 3, 109}, {56 + 14 * 3, 110}, {55 + 14 * 7 + 13, 0x40D00000},
        {55 + 14 * 7 + 12, 0x40F00000}, {167, 111}, {168, 0x41480000},
    };
    // The streamed word index names the misplaced field when a check fails.
    for (const auto& e : expect) EXPECT_EQ(word(s, e.w), e.bits) << "word " << e.w;
}

// Each test gets its own temporary folder. pattern(n) yields byte i as (i*7+1) mod 256, so byte 40
// is 281 mod 256 = 25, and neighbouring bytes differ.
class SaveFile : public gametest::GameTest {
protected:
    ovtest::TempDir dir;
    std::string file() { return dir / "orvanta102.dat"; }
    std::vector<uint8_t> pattern(size_t n) {
        std::vector<uint8_t> b(n);
        for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + 1);
        return b;
    }
};

TEST_F(SaveFile, ReadsOfEverySize) {
    // The sizes cover an exact file, a short one, an over-long one and an empty one. Bytes past
    // the file's end must read as zero and bytes past the image are ignored. Every one of these
    // reads still reports success.
    for (size_t size : {676u, 100u, 700u, 0u}) {
        ovtest::writeBytes(file(), pattern(size));
        SaveImage s;
        // Filling with 0xAB first proves that read writes every byte of the image, including the
        // zeroed tail.
        std::memset(&s, 0xAB, sizeof s);
        ASSERT_TRUE(savefile::read(file(), s)) << size;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&s);
        for (size_t i = 0; i < kSaveImageSize; ++i)
            ASSERT_EQ(bytes[i], i < size ? static_cast<uint8_t>(i * 7 + 1) : 0) << size << " byte " << i;
    }
    SaveImage s;
    std::memset(&s, 0xAB, sizeof s);
    // A missing file makes read return false but still leaves the image zeroed; score, continue
    // flag and camera z are spot-checked.
    EXPECT_FALSE(savefile::read(dir / "missing.dat", s));
    EXPECT_EQ(word(s, 0) | word(s, 6) | word(s, 168), 0u);
}

TEST_F(SaveFile, WritesByReplacementAndReadsBackExactly) {
    // An existing file of a different content is in place, so the write must replace it rather
    // than append or merge.
    ovtest::writeBytes(file(), pattern(676));
    SaveImage s{};
    s.score = 4321;
    s.hiscore[0] = 9999;
    s.camz = 10;
    ASSERT_TRUE(savefile::write(file(), s));
    // No ".tmp" sibling may be left behind after a successful write.
    EXPECT_FALSE(std::filesystem::exists(file() + ".tmp"));
    const auto back = ovtest::readBytes(file());
    // The file holds exactly the image's bytes, compared byte for byte, with no header or padding.
    ASSERT_EQ(back.size(), kSaveImageSize);
    EXPECT_EQ(std::memcmp(back.data(), &s, kSaveImageSize), 0);
    // A folder where the file should be: the write fails and reports it.
    std::filesystem::create_directories(dir / "blocked.dat");
    // A directory at the target path makes write return false instead of silently succeeding.
    EXPECT_FALSE(savefile::write(dir / "blocked.dat", s));
}

TEST_F(SaveFile, AnUnreadFileIsMovedAsideUnderTheNextFreeName) {
    // Copy 1 already exists, so the next free number is 2. The earlier copy must survive
    // untouched.
    ovtest::writeBytes(dir / "orvanta102-unread-1.dat", pattern(3));  // an earlier one stays
    ovtest::writeBytes(file(), pattern(900));
    EXPECT_EQ(savefile::keepUnread(file()), dir / "orvanta102-unread-2.dat");
    EXPECT_FALSE(savefile::exists(file()));
    EXPECT_EQ(ovtest::readBytes(dir / "orvanta102-unread-2.dat"), pattern(900));
    EXPECT_EQ(ovtest::readBytes(dir / "orvanta102-unread-1.dat"), pattern(3));
    // With no file present, keepUnread returns an empty path and creates no copy.
    EXPECT_EQ(savefile::keepUnread(file()), "");  // nothing there to move: nothing may be written over it
}

// Runs of builds that share a data folder keep one copy each: the names never run out,
// and only the newest few stay.
TEST_F(SaveFile, UnreadCopiesNeverRunOutAndOnlyTheNewestStay) {
    // Builds the path of the n-th kept copy in the temporary folder.
    auto unread = [&](int n) { return dir / ("orvanta102-unread-" + std::to_string(n) + ".dat"); };
    // A thousand empty copies occupy numbers 1-1000, so the next free name is 1001. Numbering must
    // keep going rather than stop at some cap.
    for (int n = 1; n <= 1000; ++n) ovtest::writeBytes(unread(n), {});
    ovtest::writeBytes(file(), pattern(900));
    ovtest::LogCapture log;
    EXPECT_EQ(savefile::keepUnread(file()), unread(1001));
    EXPECT_TRUE(log.contains("could not be read; it was kept as " + unread(1001)));
    EXPECT_EQ(ovtest::readBytes(unread(1001)), pattern(900));
    EXPECT_FALSE(savefile::exists(file()));
    int left = 0;
    // After keeping 1001, only four of the thousand older copies remain. Number 997 among them
    // ties the survivors to the high end of the numbering.
    for (int n = 1; n <= 1000; ++n) left += ov::fileExists(unread(n)) ? 1 : 0;
    EXPECT_EQ(left, 4);
    EXPECT_TRUE(ov::fileExists(unread(997)));
}

// Matches the keep function's signature and always reports a full disk, so every move attempt
// fails with that text.
std::string noRoom(const std::string&, const std::string&, ov::KeepBy) { return "No space left on device"; }

TEST_F(SaveFile, AnUnreadFileThatCannotBeMovedNamesTheReason) {
    ovtest::writeBytes(file(), pattern(900));
    // The hook is installed just before keepUnread and cleared before any assertion can return
    // early, so later tests use the real keep function.
    ov::setKeepFnForTests(&noRoom);
    ovtest::LogCapture log;
    const std::string kept = savefile::keepUnread(file());
    ov::setKeepFnForTests(nullptr);
    EXPECT_EQ(kept, "");
    // Exactly one log line is expected, quoting the failure reason in parentheses.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"orvanta: save: " + file() +
                                                    " could not be read and could not be moved aside (No space left "
                                                    "on device): the save is not written over it"});
    // A failed move leaves the original bytes in place, unchanged.
    EXPECT_EQ(ovtest::readBytes(file()), pattern(900));
}

TEST_F(SaveFile, CoreWordsRoundTripBitExactly) {
    CCore* core = bareCore();
    CoreSaveInfo in{};
    auto* words = reinterpret_cast<uint32_t*>(&in);
    // Gives all 45 words distinct patterns (i = 1 gives 0x3F012345), so a field dropped or swapped
    // by gather or restore changes the memcmp.
    for (int i = 0; i < 45; ++i) words[i] = 0x3F000000u + static_cast<uint32_t>(i) * 0x00012345u;
    in.stat = 5;
    // -0.0 and the smallest subnormal only survive if values are copied as bits. A float compare
    // would equate -0 with 0, and flushing to zero would lose the subnormal.
    in.axis[0] = -0.0f;
    in.axis[1] = asFloat(0x00000001);  // the smallest subnormal
    in.level = 42;
    in.score = 99999;
    in.count = 123;
    in.miss = 7;
    core->restoreSaveInfo(&in);
    EXPECT_EQ(core->getScore(0), 99999);
    // After a restore, score slot 0 reports the saved score while slot 2 reads 0.
    EXPECT_EQ(core->getScore(2), 0);
    CoreSaveInfo out{};
    core->gatherSaveInfo(&out);
    EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
}

// One load rule: a name for failure messages, a mutation of a valid image, and whether the
// suspended run must still be offered afterwards.
struct Rule {
    const char* what;
    void (*apply)(SaveImage&);
    bool keepsRun;
};

// Builds a minimal suspended image that passes every rule: a nonzero axis, level 1, life 30, zoom
// 10, and every meteor in stat 5, which the rule names below call idle.
SaveImage validSuspended() {
    SaveImage s{};
    s.iscontinue = 1;
    s.core.stat = 1;
    s.core.axis[1] = 1;
    s.core.level = 1;
    s.core.life = 30;
    s.camz = 10;
    for (auto& m : s.meteo.meteo) m.stat = 5;
    return s;
}

TEST_F(SaveFile, ASuspendedRunThatBreaksARuleIsNotOffered) {
    // Most rules come in boundary pairs: level 1-99, score 0-99999, life within ±1000, spin speed
    // 12 versus 12.5, damping up to 1, matrix entries up to 2, meteor distance up to 100 and zoom
    // up to 10000.
    const Rule rules[] = {
        {"valid", [](SaveImage&) {}, true},
        {"level 1", [](SaveImage& s) { s.core.level = 1; }, true},
        {"level 99", [](SaveImage& s) { s.core.level = 99; }, true},
        {"level 0", [](SaveImage& s) { s.core.level = 0; }, false},
        {"level 100", [](SaveImage& s) { s.core.level = 100; }, false},
        {"score 99999", [](SaveImage& s) { s.core.score = 99999; }, true},
        {"score 100000", [](SaveImage& s) { s.core.score = 100000; }, false},
        {"score -1", [](SaveImage& s) { s.core.score = -1; }, false},
        {"count -1", [](SaveImage& s) { s.core.count = -1; }, false},
        {"miss -1", [](SaveImage& s) { s.core.miss = -1; }, false},
        {"chicks -1", [](SaveImage& s) { s.hiyoko = -1; }, false},
        {"life 1000", [](SaveImage& s) { s.core.life = 1000; }, true},
        {"life -1000", [](SaveImage& s) { s.core.life = -1000; }, true},
        {"life 1000.1", [](SaveImage& s) { s.core.life = 1000.1f; }, false},
        {"life NaN", [](SaveImage& s) { s.core.life = NAN; }, false},
        {"matrix infinite", [](SaveImage& s) { s.core.rotMtx[1][5] = INFINITY; }, false},
        {"axis zero", [](SaveImage& s) { s.core.axis[1] = 0; }, false},
        {"radian NaN", [](SaveImage& s) { s.meteo.radian = NAN; }, false},
        {"idle meteor's size NaN", [](SaveImage& s) { s.meteo.meteo[4].size = NAN; }, false},
        {"flying meteor type 2", [](SaveImage& s) { s.meteo.meteo[2] = {1, 2, 3, 0.02f, {0, 0, 3}, {0, 1, 0}, {}, 0.2f}; }, false},
        {"flying meteor type 1", [](SaveImage& s) { s.meteo.meteo[2] = {1, 1, 3, 0.02f, {0, 0, 3}, {0, 1, 0}, {}, 0.2f}; }, true},
        {"idle meteor type 9", [](SaveImage& s) { s.meteo.meteo[2].type = 9; }, true},
        {"flying meteor axis zero", [](SaveImage& s) { s.meteo.meteo[2] = {1, 1, 3, 0.02f, {0, 0, 3}, {0, 0, 0}, {}, 0.2f}; }, false},
        {"spin speed 12", [](SaveImage& s) { s.core.rot[0][0] = 12; }, true},
        {"spin speed 12.5", [](SaveImage& s) { s.core.rot[1][0] = 12.5f; }, false},
        {"damping 1", [](SaveImage& s) { s.core.rot[1][1] = 1; }, true},
        {"damping 1.01", [](SaveImage& s) { s.core.rot[0][1] = 1.01f; }, false},
        {"matrix entry 2", [](SaveImage& s) { s.core.rotMtx[0][3] = 2; }, true},
        {"matrix entry 2.5", [](SaveImage& s) { s.core.rotMtx[0][3] = 2.5f; }, false},
        {"axis of length 1e7", [](SaveImage& s) { s.core.axis[1] = 1e7f; }, false},
        {"axis of length 1e-7", [](SaveImage& s) { s.core.axis[1] = 1e-7f; }, false},
        {"flying meteor at 100", [](SaveImage& s) { s.meteo.meteo[2] = {1, 1, 3, 0.02f, {0, 0, 100}, {0, 1, 0}, {}, 0.2f}; }, true},
        {"flying meteor at 101", [](SaveImage& s) { s.meteo.meteo[2] = {1, 1, 3, 0.02f, {0, 0, 101}, {0, 1, 0}, {}, 0.2f}; }, false},
        {"zoom 10000", [](SaveImage& s) { s.camz = 10000; }, true},
        {"zoom 10001", [](SaveImage& s) { s.camz = 10001; }, false},
        {"continue word 2", [](SaveImage& s) { s.iscontinue = 2; }, false},
        {"flying meteor at rest", [](SaveImage& s) { s.meteo.meteo[2] = {1, 1, 3, 0, {0, 0, 3}, {0, 1, 0}, {}, 0.2f}; }, false},
        {"flying meteor a minute away", [](SaveImage& s) { s.meteo.meteo[2] = {1, 1, 3, 0.001f, {0, 0, 3}, {0, 1, 0}, {}, 0.2f}; }, true},
        {"flying meteor three minutes away", [](SaveImage& s) { s.meteo.meteo[2] = {1, 1, 3, 0.0002f, {0, 0, 3}, {0, 1, 0}, {}, 0.2f}; }, false},
        {"flying meteor at 0.4 a tick", [](SaveImage& s) { s.meteo.meteo[2] = {1, 1, 3, 0.4f, {0, 0, 45}, {0, 1, 0}, {}, 0.2f}; }, true},
        {"flying meteor that steps over the core", [](SaveImage& s) { s.meteo.meteo[2] = {1, 1, 3, 1.0f, {0, 0, 45}, {0, 1, 0}, {}, 0.2f}; }, false},
        // Played on soundly rather than refused.
        {"high scores out of order", [](SaveImage& s) { s.hiscore[0] = 5; s.hiscore[1] = 700; }, true},
        {"launch word 0", [](SaveImage& s) { s.meteo.launch = 0; }, true},
        {"launch word 7", [](SaveImage& s) { s.meteo.launch = 7; }, true},
        {"counters at the int32 limit", [](SaveImage& s) {
             // Assigns INT32_MAX to all four counters in one chained assignment.
             s.core.count = s.core.miss = s.meteo.count = s.hiyoko = INT32_MAX;
         }, true},
        {"core state without a known bit", [](SaveImage& s) { s.core.stat = 8; }, true},
        {"core levelling up", [](SaveImage& s) { s.core.stat = 3; }, true},
        {"dead core", [](SaveImage& s) { s.core.stat = 5; }, false},
        {"dead core levelling up", [](SaveImage& s) { s.core.stat = 6; }, false},
    };
    for (const auto& r : rules) {
        // Each rule starts from a fresh valid image, so only that rule's change is judged.
        SaveImage s = validSuspended();
        r.apply(s);
        // The launcher's verdict on the same bytes: it offers the run exactly
        // when the game keeps it.
        const auto* bytes = reinterpret_cast<const uint8_t*>(&s);
        // Parses the very same bytes through the launcher's reader to check that it agrees with
        // the game's own load rules.
        const ov::SaveInfo launcher = ov::SaveStore::parse(std::vector<uint8_t>(bytes, bytes + sizeof s));
        EXPECT_EQ(launcher.valid && launcher.suspended, r.keepsRun) << r.what << ": " << launcher.error
                                                                    << launcher.suspendedProblem;
        ovtest::LogCapture log;
        // sanitize edits the image in place: a dropped run has its continue word set to 0, is
        // flagged in the repair and is logged.
        const savefile::Repair repair = savefile::sanitize(s);
        EXPECT_EQ(s.iscontinue, r.keepsRun ? 1 : 0) << r.what;
        EXPECT_EQ(repair.suspendedDropped, !r.keepsRun) << r.what;
        EXPECT_EQ(log.contains("the suspended game is not offered"), !r.keepsRun) << r.what;
        if (!r.keepsRun && launcher.valid) {
            // When the launcher accepted the file but refused the run, both sides must give the
            // same reason text.
            EXPECT_EQ(repair.reason, launcher.suspendedProblem) << r.what;
        }
    }
}

TEST_F(SaveFile, ScoresAreClampedNotLost) {
    SaveImage s{};
    // A negative score clamps to 0, high scores above 99999 clamp to 99999, and negative high
    // scores clamp to 0.
    s.score = -5;
    const int32_t hi[5] = {123456, 99999, 500, -1, 0};
    std::memcpy(s.hiscore, hi, sizeof hi);
    // With continue 0, no suspended-run rule runs, so even level 1000 neither drops anything nor
    // triggers a repair.
    s.core.level = 1000;  // not checked: no suspended run
    const savefile::Repair r = savefile::sanitize(s);
    EXPECT_TRUE(r.scoresClamped);
    EXPECT_FALSE(r.suspendedDropped);
    EXPECT_EQ(s.score, 0);
    const int32_t want[5] = {99999, 99999, 500, 0, 0};
    EXPECT_EQ(std::memcmp(s.hiscore, want, sizeof want), 0);
}

// One insertion case: the table before, the total inserted, the expected slot (-1 when it does not
// place), and the table after.
struct Insert {
    int32_t before[5];
    int32_t total;
    int place;
    int32_t after[5];
};

TEST(HighScores, InsertionTable) {
    // A total takes the first slot whose entry is not above it. 400 goes to slot 1 ahead of the
    // equal 400s, 200 ties the last entry at slot 4, and 100 places nowhere.
    const Insert cases[] = {
        {{500, 400, 400, 300, 200}, 400, 1, {500, 400, 400, 400, 300}},
        {{500, 400, 400, 300, 200}, 100, -1, {500, 400, 400, 300, 200}},
        {{500, 400, 400, 300, 200}, 600, 0, {600, 500, 400, 400, 300}},
        {{500, 400, 400, 300, 200}, 200, 4, {500, 400, 400, 300, 200}},
        {{0, 0, 0, 0, 0}, 0, 0, {0, 0, 0, 0, 0}},
        {{0, 0, 0, 0, 0}, 70, 0, {70, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        int32_t hs[5];
        // Copies the starting table so each case works on its own array.
        std::memcpy(hs, c.before, sizeof hs);
        EXPECT_EQ(savefile::insertHighScore(hs, c.total), c.place) << c.total;
        EXPECT_EQ(std::memcmp(hs, c.after, sizeof hs), 0) << c.total;
    }
}

TEST(HighScores, TotalsAddInSixtyFourBitsAndCap) {
    // Totals are summed in 64 bits and capped at 99999. 1200+700+100 gives 2000, 99990+100 caps,
    // and the huge triple would overflow 32 bits.
    EXPECT_EQ(savefile::gameOverTotal(99990, 100, 0), 99999);
    EXPECT_EQ(savefile::gameOverTotal(1200, 700, 100), 2000);
    EXPECT_EQ(savefile::gameOverTotal(INT32_MAX, INT32_MAX, int64_t(INT32_MAX) * 50), 99999);
    EXPECT_EQ(savefile::gameOverTotal(0, 0, 0), 0);
    ov::EnhancementsCfg e;
    // Default settings leave high scores live. Each of start level 5, infinite life or slow motion
    // alone freezes them.
    EXPECT_FALSE(savefile::highScoresFrozen(e));
    e.start_level = 5;
    EXPECT_TRUE(savefile::highScoresFrozen(e));
    e = {};
    e.infinite_life = true;
    EXPECT_TRUE(savefile::highScoresFrozen(e));
    e = {};
    e.slow_motion = true;
    EXPECT_TRUE(savefile::highScoresFrozen(e));
}

}  // namespace
