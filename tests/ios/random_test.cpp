#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ios/apple_random.h"
#include "log_capture.h"

namespace {

std::vector<uint32_t> draws(unsigned seed, int n) {
    ios::AppleRandom g;
    ios::appleSeed(g, seed);
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(ios::appleNext(g));
    return out;
}

TEST(AppleRandom, SeedOneGivesTheWellKnownSequence) {
    const uint32_t expected[] = {1804289383, 846930886, 1681692777, 1714636915, 1957747793,
                                 424238335,  719885386, 1649760492, 596516649,  1189641421};
    auto got = draws(1, 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(got[i], expected[i]) << i;
}

TEST(AppleRandom, ParkMillerStepTreatsZeroSpecially) {
    EXPECT_EQ(ios::appleGood(0), 520932930);
    EXPECT_EQ(ios::appleGood(1), 16807);
    // 2^31 - 1 is 0 modulo itself.
    EXPECT_EQ(ios::appleGood(0x7FFFFFFF), 0);
}

TEST(AppleRandom, ProcessWideGeneratorStartsSeededWithOneAndReseeds) {
    ios::setRandomMode(0);
    auto expected = draws(1, 5);
    // Other tests in this process may have drawn already: reseeding with 1
    // must give the program-start sequence again.
    ovtest::LogCapture log;
    ios_srandom(1);
    EXPECT_TRUE(log.contains("orvanta: srandom(1)"));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ios_random(), static_cast<long>(expected[i]));
    ios_srandom(12345);
    auto other = draws(12345, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ios_random(), static_cast<long>(other[i]));
}

TEST(AppleRandom, XorshiftModeIsSelectedOnlyByOne) {
    ios_srandom(0);
    ios::setRandomMode(1);
    // A state of 0 counts as 1: 1 -> 0x42021 after one 13/17/5 round.
    EXPECT_EQ(ios_random(), 0x42021L);
    ios::setRandomMode(7);
    ios_srandom(5);
    EXPECT_EQ(ios_random(), static_cast<long>(draws(5, 1)[0]));
    ios::setRandomMode(0);
}

#if defined(__GLIBC__)
// glibc's random() is the same generator: its TYPE_3 state has 31 words,
// separation 3 and the same seeding, except that it replaces seed 0 by 1.
TEST(AppleRandom, MatchesGlibcRandomForOrdinarySeeds) {
    const unsigned seeds[] = {1u,          2u,          42u,         1000u,       12345u,      0x7FFFFFFEu,
                              0x80000000u, 0x80000002u, 0xFFFFFFFEu, 0xFFFFFFFFu, 3141592653u, 2718281828u};
    static char state[128];
    char* previous = initstate(1, state, sizeof state);
    for (unsigned seed : seeds) {
        srandom(seed);
        auto ours = draws(seed, 2000);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(ours[i], static_cast<uint32_t>(random())) << seed << " #" << i;
    }
    setstate(previous);
}

// For seeds whose signed 32-bit value is congruent to 0 modulo 2^31 - 1 (0,
// 2^31 - 1 and 2^31 + 1) glibc's seeding differs, so the
// words are written straight into glibc's state: Park-Miller by plain 64-bit
// modulo arithmetic, 0 replaced by 123459876 before each step, then glibc runs
// the 310 discarded draws and the comparison.
std::vector<uint32_t> glibcWithPhoneSeeding(unsigned seed, int n) {
    static char state[128];
    char* previous = initstate(1, state, sizeof state);
    // After seeding, glibc's front and rear pointers are back at words 3 and 0
    // (310 draws are a whole number of turns), so only the words need replacing.
    auto* words = reinterpret_cast<int32_t*>(state) + 1;
    uint64_t x = seed;
    words[0] = static_cast<int32_t>(seed);
    for (int i = 1; i < 31; ++i) {
        int64_t prev = static_cast<int32_t>(x);  // the word as signed 32-bit
        if (prev == 0) prev = 123459876;
        int64_t next = (prev * 16807) % 2147483647;
        if (next < 0) next += 2147483647;
        x = static_cast<uint64_t>(next);
        words[i] = static_cast<int32_t>(x);
    }
    for (int i = 0; i < 310; ++i) random();
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(static_cast<uint32_t>(random()));
    setstate(previous);
    return out;
}

TEST(AppleRandom, SeedsThatGlibcTreatsDifferentlyFollowThePhone) {
    for (unsigned seed : {0u, 0x7FFFFFFFu, 0x80000001u}) {
        auto ours = draws(seed, 1000);
        auto oracle = glibcWithPhoneSeeding(seed, 1000);
        ASSERT_EQ(ours, oracle) << seed;
    }
    // Seed 0 is where glibc itself differs: it seeds with 1 instead.
    EXPECT_NE(draws(0, 5), draws(1, 5));
}
#endif

}  // namespace
