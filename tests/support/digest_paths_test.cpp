// The digests and the CRC give the same answers on every code path: the CPU's
// own instructions (SHA extensions, carry-less multiplication) and the
// portable code, compiled plainly and for BMI2. A build with
// ORVANTA_PORTABLE_DIGESTS runs the portable paths only; the others run all here.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/cpu_paths.h"
#include "support/crc32.h"
#include "support/sha1.h"
#include "support/sha256.h"

namespace {

// Checks that SHA-256, SHA-1 and CRC-32 give the same answers whichever code path the ov::cpu
// switches select. Each Path entry names one combination of allowing hardware instructions and
// BMI2. SetUp applies the combination and skips when the CPU cannot run it. TearDown turns both
// switches back on so later tests start from the default. The parameterized tests check published
// vectors and compare every path against a run with both switches off, while a plain test checks
// that the hardware switch alone decides what the feature queries report.
struct Path {
    const char* name;
    bool hardware;
    bool bmi2;
};

class DigestPaths : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        // Set BMI2 before asking hasBmi2, so the query reflects this path's permission as well as
        // the CPU.
        ov::cpu::allowBmi2(GetParam().bmi2);
        // Only the portable BMI2 path needs BMI2 itself; the hardware path also allows BMI2 but is
        // skipped only for lacking SHA and carry-less multiply.
        if (GetParam().bmi2 && !GetParam().hardware && !ov::cpu::hasBmi2()) {
            // Restore the default before skipping, so a skipped case leaves the switch as every
            // other test expects it.
            ov::cpu::allowBmi2(true);
            GTEST_SKIP() << "this CPU has no BMI2";
        }
        ov::cpu::allowHardware(GetParam().hardware);
        // Skips only when both are missing, because either one present gives the hardware path
        // something to exercise. The query runs after allowHardware(true), since hasSha and
        // hasClmul report false while hardware is disallowed.
        if (GetParam().hardware && !ov::cpu::hasSha() && !ov::cpu::hasClmul()) {
            ov::cpu::allowHardware(true);
            GTEST_SKIP() << "this CPU or build has neither SHA nor carry-less multiply instructions";
        }
    }
    void TearDown() override {
        ov::cpu::allowHardware(true);
        ov::cpu::allowBmi2(true);
    }
};

// Feeds the message to update in slices of `piece` bytes, with the last slice shorter. For 3000
// bytes in pieces of 65 that is 46 full slices and a final 10. A zero piece would never advance k.
std::string sha256Pieces(const std::string& m, size_t piece) {
    ov::Sha256 s;
    for (size_t k = 0; k < m.size(); k += piece) s.update(m.data() + k, std::min(piece, m.size() - k));
    return s.hex();
}

TEST_P(DigestPaths, PublishedVectors) {
    struct V {
        std::string message;
        const char* sha256;
        const char* sha1;
    };
    const V vectors[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
         "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
         "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0",
         "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const V& v : vectors) {
        SCOPED_TRACE(v.message.substr(0, 20));
        EXPECT_EQ(ov::Sha256::hexOf(v.message.data(), v.message.size()), v.sha256);
        EXPECT_EQ(ov::Sha1::hexOf(v.message.data(), v.message.size()), v.sha1);
    }
    // The standard CRC-32 check value for "123456789", with 0 as the starting CRC.
    EXPECT_EQ(ov::crc32("123456789", 9, 0), 0xCBF43926u);
}

// Every length around the block and fold sizes, whole and in pieces, against
// the plain portable answer.
TEST_P(DigestPaths, AgreeWithThePortableCodeOnEveryLength) {
    // A fixed seed keeps the data reproducible, and the data is filled once, so both passes hash
    // identical bytes.
    std::mt19937 rng(7);
    std::string data(3000, '\0');
    for (char& c : data) c = static_cast<char>(rng());
    std::vector<std::string> sha256, sha1;
    std::vector<uint32_t> crc;
    // The first pass turns both switches off whatever the parameter, giving the reference answers;
    // the second pass applies the parameter. For the portable path both passes run the same code.
    for (const bool plain : {true, false}) {
        ov::cpu::allowHardware(!plain && GetParam().hardware);
        ov::cpu::allowBmi2(!plain && GetParam().bmi2);
        std::vector<std::string> a, b;
        std::vector<uint32_t> c;
        // Steps by 1 through n = 299 and then by 97 from 300, so lengths 0..300 and 397, 494, …
        // 2919 are checked, 328 in all. That covers every tail length across the first few 64-byte
        // blocks.
        for (size_t n = 0; n <= data.size(); n += (n < 300 ? 1 : 97)) {
            a.push_back(ov::Sha256::hexOf(data.data(), n));
            b.push_back(ov::Sha1::hexOf(data.data(), n));
            c.push_back(ov::crc32(data.data(), n, 0));
            // The same bytes in two pieces, chained, give the same CRC.
            EXPECT_EQ(ov::crc32(data.data() + n / 3, n - n / 3, ov::crc32(data.data(), n / 3, 0)), c.back()) << n;
        }
        // The piece digest is appended to `a`, so it is compared between passes along with the
        // whole-message digests.
        a.push_back(sha256Pieces(data, 65));
        // The vectors are compared as wholes, so a differing count of lengths also fails.
        if (sha256.empty()) {
            sha256 = a;
            sha1 = b;
            crc = c;
        } else {
            EXPECT_EQ(a, sha256);
            EXPECT_EQ(b, sha1);
            EXPECT_EQ(c, crc);
        }
    }
}

// The name lambda turns each Path's name into the test-name suffix, so names must stay valid
// identifier characters.
INSTANTIATE_TEST_SUITE_P(All, DigestPaths,
                         ::testing::Values(Path{"portable", false, false}, Path{"portable_bmi2", false, true},
                                           Path{"hardware", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Not in the fixture, so it restores the hardware switch itself rather than relying on TearDown.
TEST(DigestPaths, TheBuildOptionDecidesWhetherHardwareIsUsed) {
#ifdef OV_PORTABLE_DIGESTS
    EXPECT_FALSE(ov::cpu::hasSha());
    EXPECT_FALSE(ov::cpu::hasClmul());
#else
    // With hardware disallowed, both feature queries must report false even on a CPU that has the
    // instructions.
    ov::cpu::allowHardware(false);
    EXPECT_FALSE(ov::cpu::hasSha());
    EXPECT_FALSE(ov::cpu::hasClmul());
    ov::cpu::allowHardware(true);
#endif
}

}  // namespace
