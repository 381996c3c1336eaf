#include "support/macho.h"

#include "testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Every length up to 200, then every 509th, then the whole file.
size_t nextCut(size_t cut, size_t size) {
    if (cut == size) return size + 1;
    return std::min(size, cut + (cut < 200 ? 1 : 509));
}

std::string fx(const std::string& name) { return ovtest::fixtureDir() + "archives/macho/" + name; }

struct Case {
    const char* file;
    bool ok;  // true: yields the bytes in <file>.expected
};

class DataSegment : public ::testing::TestWithParam<Case> {};

TEST_P(DataSegment, FromFixture) {
    const Case& c = GetParam();
    const Bytes file = ovtest::readBytes(fx(c.file));
    Bytes out{0x5A};
    const bool ok = ov::extractDataSegment(file, out);
    ASSERT_EQ(ok, c.ok);
    if (c.ok) {
        const Bytes want = ovtest::readBytes(fx(std::string(c.file) + ".expected"));
        ASSERT_EQ(want.size(), ov::kDataSegmentSize);
        EXPECT_EQ(out, want);
    } else {
        EXPECT_EQ(out, Bytes{0x5A});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, DataSegment,
    ::testing::Values(
        // Thin images. "thin" also carries an encryption command, which is ignored.
        Case{"thin", true}, Case{"thin_longer_segment", true}, Case{"thin_name_prefix", true},
        Case{"thin_short_segment", false}, Case{"thin_wrong_address", false}, Case{"thin_no_data", false},
        Case{"thin_x86", false}, Case{"thin_big_endian", false}, Case{"thin_64bit", false},
        Case{"thin_no_commands", false}, Case{"thin_segment_past_end", false},
        Case{"thin_truncated_commands", false}, Case{"thin_cut_in_commands", false},
        Case{"thin_command_size_0", false}, Case{"thin_command_size_7", false},
        Case{"thin_command_past_end", false},
        // Universal images: ARMv6 preferred, any ARM slice accepted.
        Case{"fat_v7_then_v6", true}, Case{"fat_v7_only", true}, Case{"fat_v6_broken", true},
        Case{"fat_entry_past_end", true}, Case{"fat_entry_size_wraps", true}, Case{"fat_count_huge", true},
        Case{"fat_no_arm", false}, Case{"fat_zero_entries", false}, Case{"fat_header_only", false},
        Case{"empty", false}, Case{"seven_bytes", false}),
    [](const auto& info) { return std::string(info.param.file); });

// Every truncation of a good image fails cleanly until the segment's bytes are
// all there. Under the sanitizers this checks the bounds.
TEST(DataSegmentDamage, TruncationsFailCleanly) {
    const Bytes file = ovtest::readBytes(fx("thin"));
    const Bytes want = ovtest::readBytes(fx("thin.expected"));
    size_t firstGood = 0;
    for (size_t cut = 0; cut <= file.size(); cut = nextCut(cut, file.size())) {
        Bytes part(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
        Bytes out;
        if (ov::extractDataSegment(part, out)) {
            EXPECT_EQ(out, want);
            if (!firstGood) firstGood = cut;
        } else {
            EXPECT_TRUE(out.empty());
            EXPECT_EQ(firstGood, 0u) << "fails again after succeeding at " << firstGood;
        }
    }
    EXPECT_GT(firstGood, 0u);
}

// A cut universal image loses its ARMv6 slice first (it lies last) and then
// falls back to the ARMv7 one; it never reads past the end.
TEST(DataSegmentDamage, TruncatedUniversalImage) {
    const Bytes file = ovtest::readBytes(fx("fat_v7_then_v6"));
    const Bytes v6 = ovtest::readBytes(fx("fat_v7_then_v6.expected"));
    for (size_t cut = 0; cut <= file.size(); cut = nextCut(cut, file.size())) {
        Bytes part(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
        Bytes out;
        if (ov::extractDataSegment(part, out)) {
            EXPECT_EQ(out.size(), ov::kDataSegmentSize);
        } else {
            EXPECT_TRUE(out.empty());
        }
    }
    Bytes out;
    ASSERT_TRUE(ov::extractDataSegment(file, out));
    EXPECT_EQ(out, v6);
}

TEST(DataSegmentDamage, SegmentEndingExactlyAtTheFileEnd) {
    Bytes file = ovtest::readBytes(fx("thin"));
    const Bytes want = ovtest::readBytes(fx("thin.expected"));
    // The segment is the last thing in the file: keep it and nothing after it.
    auto it = std::search(file.begin(), file.end(), want.begin(), want.end());
    ASSERT_NE(it, file.end());
    file.erase(it + static_cast<std::ptrdiff_t>(want.size()), file.end());
    Bytes out;
    ASSERT_TRUE(ov::extractDataSegment(file, out));
    EXPECT_EQ(out, want);
    file.pop_back();
    out.clear();
    EXPECT_FALSE(ov::extractDataSegment(file, out));
}

}  // namespace
