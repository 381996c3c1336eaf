/*
 * Checks the CAF decoder on byte images built by makeCaf from a CafSpec. Each image goes through a
 * helper that also runs checkCaf, which must agree with decodeCaf on the status, on whether a
 * description chunk was found and on the channel count. A successful decode always comes out as
 * interleaved stereo 16-bit samples: mono is doubled, an odd trailing stereo sample is dropped,
 * and a file without a description is read as little-endian stereo. Failures map to distinct
 * statuses, and every truncated prefix of a valid file must decode without reading past its end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "caf_builder.h"
#include "ios/sound/caf.h"
#include "testkit.h"

using ios::sound::CafInfo;
using ios::sound::CafStatus;
using ios::sound::decodeCaf;
using ios::sound::Pcm;
using iostest::CafSpec;
using iostest::makeCaf;

namespace {

// Every decode in these tables also asks checkCaf, the walk without samples
// that the check of a copy uses: it must answer as the decoder does.
CafStatus decode(const std::vector<uint8_t>& bytes, Pcm& pcm, CafInfo& info) {
    CafInfo checked;
    const CafStatus quick = ios::sound::checkCaf(bytes.data(), bytes.size(), checked);
    const CafStatus status = decodeCaf(bytes.data(), bytes.size(), pcm, info);
    // The comparison sits in the helper, so every table row in this file also fails on any
    // disagreement between the quick walk and the full decode.
    EXPECT_EQ(quick, status);
    // Only the description flag and the channel count are compared, since checkCaf produces no
    // samples.
    EXPECT_EQ(checked.described, info.described);
    EXPECT_EQ(checked.channels, info.channels);
    return status;
}

TEST(CafDecode, MonoSamplesAreDoubledIntoPairs) {
    Pcm pcm;
    CafInfo info;
    // Three mono samples become six values, each repeated for left and right, which makes three
    // frames.
    ASSERT_EQ(decode(makeCaf({100, -200, 32767}), pcm, info), CafStatus::Ok);
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{100, 100, -200, -200, 32767, 32767}));
    EXPECT_EQ(pcm.frames(), 3u);
    EXPECT_TRUE(info.playsAsRecorded());
}

TEST(CafDecode, BothByteOrdersGiveTheSameSound) {
    // 0x1234 and its negative would read differently if their bytes were swapped, and the two
    // extremes test sign handling at both ends of the 16-bit range.
    const std::vector<int16_t> samples{1, -2, 0x1234, -0x1234, 32767, -32768};
    CafSpec little, big;
    little.channels = big.channels = 2;
    big.littleEndian = false;
    Pcm a, b;
    CafInfo ia, ib;
    ASSERT_EQ(decode(makeCaf(samples, little), a, ia), CafStatus::Ok);
    ASSERT_EQ(decode(makeCaf(samples, big), b, ib), CafStatus::Ok);
    // With two channels nothing is doubled, so each decode must return the input exactly.
    EXPECT_EQ(a.samples, samples);
    EXPECT_EQ(b.samples, samples);
    // The byte order read from the description is reported back in the info.
    EXPECT_FALSE(ib.littleEndian);
}

TEST(CafDecode, WithoutDescriptionSamplesAreLittleEndianStereo) {
    CafSpec s;
    s.withDesc = false;
    Pcm pcm;
    CafInfo info;
    // The samples are not doubled as mono would be: four samples come back as two stereo frames.
    ASSERT_EQ(decode(makeCaf({5, 6, 7, 8}, s), pcm, info), CafStatus::Ok);
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{5, 6, 7, 8}));
    EXPECT_FALSE(info.described);
}

// One row of the data-size table: the payload size the data chunk declares, and the sample count
// expected back.
struct SizeCase {
    const char* what;
    int64_t declared;
    size_t samples;  // samples read
};

TEST(CafDecode, DataSizesThatRunPastTheEndTakeTheRestOfTheFile) {
    // The data payload is a 4-byte header plus four 2-byte samples, 12 bytes in all. A declared
    // size of 13, a negative size or a huge one all fall back to the 8 sample bytes the file
    // holds, giving 4 samples. A size of 12 is exact, and a size of 8 leaves 4 sample bytes, so 2
    // samples.
    const SizeCase cases[] = {
        {"minus one", -1, 4},
        {"most negative", INT64_MIN, 4},
        {"far too large", INT64_MAX, 4},
        {"one byte past", 4 + 8 + 1, 4},
        {"exact", 4 + 8, 4},
        {"shorter", 4 + 4, 2},
    };
    for (const auto& c : cases) {
        CafSpec s;
        s.channels = 2;
        s.dataSizeOverride = c.declared;
        Pcm pcm;
        CafInfo info;
        // With two channels the sample count equals the sample bytes read divided by two, with no
        // doubling.
        ASSERT_EQ(decode(makeCaf({1, 2, 3, 4}, s), pcm, info), CafStatus::Ok) << c.what;
        EXPECT_EQ(pcm.samples.size(), c.samples) << c.what;
    }
}

TEST(CafDecode, DamagedOrForeignFilesAreRecognised) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        CafStatus status;
    };
    CafSpec aac;
    aac.format = "aac ";
    CafSpec shortData;
    shortData.dataSizeOverride = 2;
    CafSpec noData;
    noData.withData = false;
    // A caff header followed by a desc chunk whose big-endian 64-bit size is 16, too small for a
    // full description. The 40 zero bytes added after it keep the file long enough, so the status
    // comes from the declared size rather than from truncation.
    std::vector<uint8_t> shortDesc{'c', 'a', 'f', 'f', 0, 1, 0, 0, 'd', 'e', 's', 'c', 0, 0, 0, 0, 0, 0, 0, 16};
    shortDesc.resize(shortDesc.size() + 40, 0);
    // Seven bytes fall short of the 8-byte file header and are not CAF at all, while exactly that
    // header with nothing after it is a CAF with no samples.
    const Case cases[] = {
        {"empty", {}, CafStatus::NotCaf},
        {"seven bytes", {'c', 'a', 'f', 'f', 0, 1, 0}, CafStatus::NotCaf},
        {"riff", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, CafStatus::NotCaf},
        {"compressed", makeCaf({1, 2}, aac), CafStatus::NotLpcm},
        {"data shorter than its header", makeCaf({1, 2}, shortData), CafStatus::DamagedData},
        {"description of 16 bytes", shortDesc, CafStatus::DamagedDesc},
        {"no data chunk", makeCaf({1, 2}, noData), CafStatus::NoSamples},
        {"header only", {'c', 'a', 'f', 'f', 0, 1, 0, 0}, CafStatus::NoSamples},
        {"empty data", makeCaf({}), CafStatus::NoSamples},
    };
    for (const auto& c : cases) {
        Pcm pcm;
        CafInfo info;
        EXPECT_EQ(decode(c.bytes, pcm, info), c.status) << c.what;
        // Whatever the failure, the decoder must leave pcm without samples.
        if (c.status != CafStatus::Ok) {
            EXPECT_TRUE(pcm.samples.empty()) << c.what;
        }
    }
}

TEST(CafDecode, OtherChunksAreSkippedAndOddStereoSamplesDropped) {
    CafSpec s;
    s.channels = 2;
    s.extraChunkFirst = true;
    Pcm pcm;
    CafInfo info;
    // The extra chunk placed before the audio is skipped, and of three stereo samples only the
    // whole frame 1, 2 survives.
    ASSERT_EQ(decode(makeCaf({1, 2, 3}, s), pcm, info), CafStatus::Ok);
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{1, 2}));
}

TEST(CafDecode, FormatsThatDoNotPlayAsRecordedAreFlagged) {
    struct Case {
        double rate;
        uint32_t bits, channels, extraFlags;
        bool asRecorded;
    };
    // Only 44100 Hz, 16-bit, one or two channels with no extra flags count as played as recorded.
    // Changing the rate, depth, channel count or flags clears the flag, though each file still
    // decodes.
    const Case cases[] = {
        {44100, 16, 1, 0, true},   {44100, 16, 2, 0, true},  {22050, 16, 1, 0, false},
        {48000, 16, 2, 0, false},  {44100, 8, 1, 0, false},  {44100, 32, 2, 1, false},
        {44100, 16, 6, 0, false},
    };
    for (const auto& c : cases) {
        CafSpec s;
        s.rate = c.rate;
        s.bits = c.bits;
        s.channels = c.channels;
        s.extraFlags = c.extraFlags;
        Pcm pcm;
        CafInfo info;
        // Twelve samples divide evenly into frames of one, two or six channels.
        ASSERT_EQ(decode(makeCaf(std::vector<int16_t>(12, 9), s), pcm, info), CafStatus::Ok);
        EXPECT_EQ(info.playsAsRecorded(), c.asRecorded) << c.rate << " " << c.bits << " " << c.channels;
    }
}

TEST(CafDecode, EveryTruncationStaysInsideTheFile) {
    // Under the sanitizer build any read past the end fails the test.
    auto full = makeCaf({1, 2, 3, 4, 5, 6, 7, 8});
    // Every prefix length from empty to the whole file, both ends included.
    for (size_t n = 0; n <= full.size(); ++n) {
        std::vector<uint8_t> cut(full.begin(), full.begin() + n);
        Pcm pcm;
        CafInfo info;
        // An empty prefix passes a null pointer with size zero, so that case is covered too.
        CafStatus st = decodeCaf(cut.empty() ? nullptr : cut.data(), cut.size(), pcm, info);
        EXPECT_EQ(ios::sound::checkCaf(cut.empty() ? nullptr : cut.data(), cut.size(), info), st) << n;
        // Eight input samples can become at most sixteen after mono doubling.
        EXPECT_LE(pcm.samples.size(), 16u);
        if (st == CafStatus::Ok) {
            // Any successful result holds whole left-right pairs.
            EXPECT_EQ(pcm.samples.size() % 2, 0u);
        }
    }
}

TEST(CafDecode, StandinSoundsDecode) {
    // Real sound files from a fixture app directory must decode and hold more than 1000 frames
    // each.
    const std::string app = ovtest::fixtureDir() + "ios_standin/thin/orvanta.app/";
    for (const char* name : {"oa_BGM_Track1_n.caf", "oa_SE_OKhit.caf", "oa_SE_kettei.caf"}) {
        auto bytes = ovtest::readBytes(app + name);
        Pcm pcm;
        CafInfo info;
        EXPECT_EQ(decode(bytes, pcm, info), CafStatus::Ok) << name;
        EXPECT_GT(pcm.frames(), 1000u) << name;
    }
}

}  // namespace
