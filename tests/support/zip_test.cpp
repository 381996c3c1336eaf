#include "support/crc32.h"
#include "support/fileio.h"
#include "support/inflate.h"
#include "support/zip.h"
#include "support/zip_directory.h"

#include "testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

using Bytes = std::vector<uint8_t>;

std::string fx(const std::string& rel) { return ovtest::fixtureDir() + "archives/" + rel; }
std::string zipPath(const std::string& name) { return fx("zip/" + name + ".zip"); }

bool exists(const std::string& path) {
    return std::filesystem::exists(std::filesystem::path(std::u8string(path.begin(), path.end())));
}

// Expected bytes of entry `index`, written by the generator next to the archive.
bool expectedEntry(const std::string& zip, size_t index, Bytes& out) {
    const std::string p = zipPath(zip) + ".d/" + std::to_string(index);
    if (!exists(p)) return false;
    out = ovtest::readBytes(p);
    return true;
}

// Peak resident memory in bytes; 0 where it is not measured.
uint64_t peakResident() {
#ifndef _WIN32
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<uint64_t>(ru.ru_maxrss) * 1024;
#else
    return 0;
#endif
}

// ---------------------------------------------------------------- CRC-32

TEST(Crc32, CheckValueAndChaining) {
    const char* digits = "123456789";
    EXPECT_EQ(ov::crc32(digits, 9, 0), 0xCBF43926u);
    for (size_t cut = 0; cut <= 9; ++cut)
        EXPECT_EQ(ov::crc32(digits + cut, 9 - cut, ov::crc32(digits, cut, 0)), 0xCBF43926u) << cut;
    EXPECT_EQ(ov::crc32(nullptr, 0, 0), 0u);
    EXPECT_EQ(ov::crc32(nullptr, 0, 0xDEADBEEF), 0xDEADBEEFu);
}

// Lengths around the table and word sizes, against Python's zlib.crc32.
TEST(Crc32, MatchesZlibOverPrefixes) {
    const Bytes data = ovtest::readBytes(fx("crc/data.bin"));
    std::istringstream lines(ovtest::readText(fx("crc/values.txt")));
    size_t length = 0;
    std::string hex;
    int rows = 0;
    while (lines >> length >> hex) {
        SCOPED_TRACE(length);
        ASSERT_LE(length, data.size());
        const uint32_t want = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
        EXPECT_EQ(ov::crc32(data.data(), length, 0), want);
        // In uneven pieces, chained.
        uint32_t crc = 0;
        for (size_t pos = 0, step = 1; pos < length; pos += step, step = step * 3 + 1)
            crc = ov::crc32(data.data() + pos, std::min(step, length - pos), crc);
        EXPECT_EQ(crc, want);
        ++rows;
    }
    EXPECT_GE(rows, 10);
}

// ---------------------------------------------------------------- raw inflate

class InflateCase : public ::testing::TestWithParam<const char*> {};

TEST_P(InflateCase, DecodesWithinTheExpectedSize) {
    const std::string name = GetParam();
    const Bytes raw = ovtest::readBytes(fx("deflate/" + name + ".raw"));
    const Bytes packed = ovtest::readBytes(fx("deflate/" + name + ".deflate"));
    ASSERT_FALSE(packed.empty());

    Bytes out{1, 2, 3};
    ASSERT_TRUE(ov::inflateRaw(packed.data(), packed.size(), out, raw.size()));
    EXPECT_EQ(out, raw);

    // A larger expected size is only a bound: the result is the real data.
    out = {9};
    ASSERT_TRUE(ov::inflateRaw(packed.data(), packed.size(), out, raw.size() + 4096));
    EXPECT_EQ(out, raw);

    // One byte too many for the expected size is an error, and out is untouched.
    if (!raw.empty()) {
        out = {7, 7};
        EXPECT_FALSE(ov::inflateRaw(packed.data(), packed.size(), out, raw.size() - 1));
        EXPECT_EQ(out, (Bytes{7, 7}));
    }

    // Every cut of the stream fails or decodes to a prefix of the data: never
    // more bytes, never a crash.
    for (size_t cut = 0; cut < packed.size(); cut += 1 + packed.size() / 97) {
        Bytes part;
        if (ov::inflateRaw(packed.data(), cut, part, raw.size())) {
            ASSERT_LE(part.size(), raw.size());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, InflateCase,
                         ::testing::Values("text_level6", "text_level9", "text_fixed", "image_level1",
                                           "noise_level0", "noise_level9", "zeros_1mib", "empty",
                                           "one_byte"));

// Streams of every shape zlib writes, ending at every bit position of their
// last byte; each must decode at exactly its size.
TEST(Inflate, DecodesABatteryOfZlibStreams) {
    const Bytes all = ovtest::readBytes(fx("deflate/battery.bin"));
    size_t pos = 0;
    int count = 0;
    while (pos + 8 <= all.size()) {
        const uint32_t rawLen = ov::le32(&all[pos]);
        const uint32_t packedLen = ov::le32(&all[pos + 4]);
        pos += 8;
        ASSERT_LE(uint64_t(rawLen) + packedLen, all.size() - pos);
        const Bytes raw(all.begin() + pos, all.begin() + pos + rawLen);
        const uint8_t* packed = all.data() + pos + rawLen;
        pos += rawLen + packedLen;
        Bytes out;
        ASSERT_TRUE(ov::inflateRaw(packed, packedLen, out, rawLen)) << "stream " << count;
        ASSERT_EQ(out, raw) << "stream " << count;
        ++count;
    }
    EXPECT_EQ(count, 400);
}

TEST(Inflate, RejectsDamagedStreamsAndOutOfRangeSizes) {
    Bytes packed = ovtest::readBytes(fx("deflate/text_level6.deflate"));
    const Bytes raw = ovtest::readBytes(fx("deflate/text_level6.raw"));
    Bytes out{5};

    Bytes reserved = packed;
    reserved[0] |= 0x06;  // block type 3 does not exist
    EXPECT_FALSE(ov::inflateRaw(reserved.data(), reserved.size(), out, raw.size()));
    EXPECT_EQ(out, Bytes{5});

    // Nothing is read or allocated for sizes beyond the decoder's int.
    EXPECT_FALSE(ov::inflateRaw(packed.data(), size_t(INT_MAX) + 1, out, raw.size()));
    EXPECT_FALSE(ov::inflateRaw(packed.data(), packed.size(), out, size_t(INT_MAX) + 1));
    EXPECT_EQ(out, Bytes{5});

    // Zero bytes of input are not an empty stream.
    EXPECT_FALSE(ov::inflateRaw(nullptr, 0, out, 0));
    EXPECT_FALSE(ov::inflateRaw(nullptr, 0, out, 100));
}

TEST(Inflate, BoundCoversTheDensestStream) {
    // zlib's best case on zeros must stay inside the bound, with room to spare
    // only for block overhead.
    const Bytes packed = ovtest::readBytes(fx("deflate/zeros_1mib.deflate"));
    EXPECT_GE(ov::maxInflatedSize(packed.size()), uint64_t(1) << 20);
    EXPECT_LT(ov::maxInflatedSize(packed.size()), (uint64_t(1) << 20) * 11 / 10);
    EXPECT_EQ(ov::maxInflatedSize(UINT64_MAX), UINT64_MAX);
}

TEST(Inflate, AHugeExpectedSizeDoesNotCostMemory) {
    const Bytes packed = ovtest::readBytes(fx("deflate/text_level9.deflate"));
    const Bytes raw = ovtest::readBytes(fx("deflate/text_level9.raw"));
    const uint64_t before = peakResident();
    Bytes out;
    ASSERT_TRUE(ov::inflateRaw(packed.data(), packed.size(), out, INT_MAX));
    EXPECT_EQ(out, raw);
    if (before) {
        EXPECT_LT(peakResident() - before, uint64_t(256) << 20);
    }
}

// ---------------------------------------------------------------- end record search

TEST(ZipFormat, EndRecordSearchBounds) {
    ov::zipfmt::EndRecord end;
    Bytes rec(22, 0);
    rec[0] = 'P'; rec[1] = 'K'; rec[2] = 5; rec[3] = 6;
    rec[10] = 3;
    EXPECT_TRUE(ov::zipfmt::findEndRecord(rec.data(), rec.size(), end));
    EXPECT_EQ(end.totalEntries, 3);
    EXPECT_FALSE(ov::zipfmt::findEndRecord(rec.data(), 21, end));
    // A signature in the last 21 bytes has no room for a record and is not taken.
    Bytes tail = rec;
    tail.insert(tail.end(), {'P', 'K', 5, 6, 0, 0, 0, 0, 0, 0, 9});
    EXPECT_TRUE(ov::zipfmt::findEndRecord(tail.data(), tail.size(), end));
    EXPECT_EQ(end.totalEntries, 3);
}

TEST(ZipFormat, CentralDirectoryWalk) {
    // One record with a 3-byte name, 2-byte extra and 1-byte comment.
    auto record = [](const std::string& name, uint16_t extra, uint16_t comment) {
        Bytes r(46 + name.size() + extra + comment, 'x');
        std::fill(r.begin(), r.begin() + 46, 0);
        r[0] = 'P'; r[1] = 'K'; r[2] = 1; r[3] = 2;
        r[28] = uint8_t(name.size());
        r[30] = uint8_t(extra);
        r[32] = uint8_t(comment);
        std::copy(name.begin(), name.end(), r.begin() + 46);
        return r;
    };
    struct Case {
        const char* what;
        Bytes dir;
        uint16_t total;
        bool ok;
        size_t entries;
    };
    Bytes two = record("abc", 2, 1);
    Bytes second = record("de", 0, 0);
    two.insert(two.end(), second.begin(), second.end());
    Bytes lastCut = two;
    lastCut.resize(lastCut.size() - 1);  // the second name runs past the end
    Bytes shortTail = record("abc", 0, 0);
    shortTail.resize(shortTail.size() + 45, 0);  // fewer than 46 bytes for the next record
    const Case cases[] = {
        {"two records", two, 2, true, 2},
        {"fewer counted", two, 1, true, 1},
        {"more counted", two, 3, false, 0},  // cannot fit: refused before the walk
        {"name cut", lastCut, 2, false, 1},
        {"no room for next", shortTail, 2, false, 1},
        {"count beyond size", record("abc", 0, 0), 60000, false, 0},
        {"empty and zero", {}, 0, true, 0},
        {"too short", Bytes(45, 0), 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ov::ZipArchive::Entry> entries;
        std::string error;
        EXPECT_EQ(ov::zipfmt::parseCentralDirectory(c.dir.data(), c.dir.size(), c.total, entries, error), c.ok);
        EXPECT_EQ(entries.size(), c.entries);
        EXPECT_EQ(error, c.ok ? "" : "corrupt central directory");
        if (!entries.empty()) {
            EXPECT_EQ(entries[0].name, "abc");
        }
    }
}

// ---------------------------------------------------------------- opening archives

struct OpenCase {
    const char* zip;
    const char* error;  // empty: opens
    size_t entries;
};

class ZipOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(ZipOpen, ListsOrRejects) {
    const OpenCase& c = GetParam();
    ov::ZipArchive z;
    z.error = "earlier";
    const bool ok = z.open(zipPath(c.zip));
    EXPECT_EQ(z.path, zipPath(c.zip));
    if (*c.error) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(z.error, c.error);
    } else {
        ASSERT_TRUE(ok) << z.error;
        EXPECT_EQ(z.error, "earlier");  // success leaves the last error alone
        EXPECT_EQ(z.entries.size(), c.entries);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ZipOpen,
    ::testing::Values(OpenCase{"stored", "", 4}, OpenCase{"deflated", "", 5}, OpenCase{"descriptor", "", 5},
                      OpenCase{"comment", "", 4}, OpenCase{"comment_65535", "", 4},
                      OpenCase{"comment_with_end_record", "", 0}, OpenCase{"empty_archive", "", 0},
                      OpenCase{"count_too_low", "", 2}, OpenCase{"local_extra_differs", "", 2},
                      OpenCase{"too_small", "file too small to be a zip", 0},
                      OpenCase{"not_a_zip", "no zip end-of-directory record (damaged or not a zip)", 0},
                      OpenCase{"end_record_too_far", "no zip end-of-directory record (damaged or not a zip)", 0},
                      OpenCase{"truncated_directory", "central directory out of range (truncated file)", 0},
                      OpenCase{"count_too_high", "corrupt central directory", 0},
                      OpenCase{"bad_central_signature", "corrupt central directory", 0},
                      OpenCase{"missing_file", "cannot open file", 0}),
    [](const auto& info) { return std::string(info.param.zip); });

// A folder where the archive should be is no archive on any system.
TEST(ZipArchive, AFolderCannotBeOpened) {
    ovtest::TempDir tmp;
    ASSERT_TRUE(ov::makeDirs(tmp / "orvanta.ipa"));
    ov::ZipArchive z;
    EXPECT_FALSE(z.open(tmp / "orvanta.ipa"));
    EXPECT_EQ(z.error, "cannot open file");
}

TEST(ZipArchive, OpenEmptiesThePreviousList) {
    ov::ZipArchive z;
    ASSERT_TRUE(z.open(zipPath("deflated")));
    EXPECT_FALSE(z.open(zipPath("not_a_zip")));
    EXPECT_TRUE(z.entries.empty());
}

TEST(ZipArchive, LooksLikeZip) {
    ovtest::TempDir tmp;
    ovtest::writeBytes(tmp / "pk3", {'P', 'K', 3});
    ovtest::writeBytes(tmp / "pk34", {'P', 'K', 3, 4});
    EXPECT_TRUE(ov::ZipArchive::looksLikeZip(zipPath("stored")));
    EXPECT_TRUE(ov::ZipArchive::looksLikeZip(tmp / "pk34"));
    EXPECT_FALSE(ov::ZipArchive::looksLikeZip(tmp / "pk3"));
    EXPECT_FALSE(ov::ZipArchive::looksLikeZip(zipPath("empty_archive")));  // starts with the end record
    EXPECT_FALSE(ov::ZipArchive::looksLikeZip(zipPath("not_a_zip")));
    EXPECT_FALSE(ov::ZipArchive::looksLikeZip(tmp / "missing.ipa"));
    EXPECT_FALSE(ov::ZipArchive::looksLikeZip(tmp.path()));
}

TEST(ZipArchive, FindMatchesBytesExactly) {
    ov::ZipArchive z;
    ASSERT_TRUE(z.open(zipPath("deflated")));
    ASSERT_NE(z.find("Small.txt"), nullptr);
    EXPECT_EQ(z.find("Small.txt"), &z.entries[4]);
    EXPECT_EQ(z.find("small.txt"), nullptr);
    EXPECT_EQ(z.find("Small.tx"), nullptr);
    EXPECT_EQ(z.find(std::string("Small.txt\0", 10)), nullptr);
    ASSERT_TRUE(z.open(zipPath("stored")));
    ASSERT_NE(z.find("Payload/"), nullptr);
    EXPECT_EQ(z.find("Payload/")->uncompressedSize, 0u);
}

// ---------------------------------------------------------------- reading entries

// Every entry that has an expected-bytes file reads back as exactly those bytes.
class ZipReadAll : public ::testing::TestWithParam<const char*> {};

TEST_P(ZipReadAll, EntriesMatchWhatPythonWrote) {
    const std::string zip = GetParam();
    ov::ZipArchive z;
    ASSERT_TRUE(z.open(zipPath(zip))) << z.error;
    size_t checked = 0;
    for (size_t i = 0; i < z.entries.size(); ++i) {
        Bytes want;
        if (!expectedEntry(zip, i, want)) continue;
        SCOPED_TRACE(z.entries[i].name);
        Bytes got{0xEE};
        ASSERT_TRUE(z.read(z.entries[i], got)) << z.error;
        EXPECT_EQ(got, want);
        ++checked;
    }
    EXPECT_GT(checked, 0u);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ZipReadAll,
                         ::testing::Values("stored", "deflated", "descriptor", "comment", "comment_65535",
                                           "count_too_low", "local_extra_differs", "damaged_deflate",
                                           "crc_mismatch", "expanding_tail"));

struct ReadCase {
    const char* zip;
    const char* entry;
    const char* error;  // the full text
};

class ZipReadFails : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ZipReadFails, WithTheRightMessage) {
    const ReadCase& c = GetParam();
    ov::ZipArchive z;
    ASSERT_TRUE(z.open(zipPath(c.zip))) << z.error;
    const ov::ZipArchive::Entry* e = z.find(c.entry);
    ASSERT_NE(e, nullptr);
    const uint64_t before = peakResident();
    Bytes out{0xAB, 0xCD};
    EXPECT_FALSE(z.read(*e, out));
    EXPECT_EQ(z.error, c.error);
    // No failure leaves bytes behind, decoded or not.
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(out.capacity(), 0u);
    // Claimed sizes in the gigabytes never turn into allocations.
    if (before) {
        EXPECT_LT(peakResident() - before, uint64_t(256) << 20);
    }
}

const char* const kPlist = "Payload/Orvanta.app/Info.plist";

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ZipReadFails,
    ::testing::Values(
        ReadCase{"damaged_deflate", "image.bin", "inflate failed for image.bin"},
        ReadCase{"crc_mismatch", "noise.bin", "CRC mismatch in noise.bin"},
        // Far beyond what 2 GiB of stb's int can describe.
        ReadCase{"huge_uncompressed", kPlist, "inflate failed for Payload/Orvanta.app/Info.plist"},
        // Within int, but no 5 KB stream can produce it: decoded as far as it
        // goes, then the size disagrees.
        ReadCase{"large_uncompressed", kPlist, "CRC mismatch in Payload/Orvanta.app/Info.plist"},
        // Expanding past the recorded size is not given a bigger buffer.
        ReadCase{"short_uncompressed", kPlist, "inflate failed for Payload/Orvanta.app/Info.plist"},
        ReadCase{"huge_compressed", kPlist, "read error in Payload/Orvanta.app/Info.plist"},
        ReadCase{"bad_local_offset", "Small.txt", "bad local header for Small.txt"},
        ReadCase{"bad_local_signature", "Small.txt", "bad local header for Small.txt"},
        ReadCase{"unsupported_method", "image.bin", "unsupported compression method in image.bin"},
        ReadCase{"unsupported_method", "noise.bin", "unsupported compression method in noise.bin"}),
    [](const auto& info) {
        std::string n = std::string(info.param.zip) + "_" + info.param.entry;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(ZipArchive, DamagedEntriesDoNotSpoilTheOthers) {
    ov::ZipArchive z;
    ASSERT_TRUE(z.open(zipPath("unsupported_method")));
    Bytes out;
    EXPECT_FALSE(z.read(*z.find("image.bin"), out));
    ASSERT_TRUE(z.read(*z.find("Small.txt"), out)) << z.error;
    EXPECT_EQ(std::string(out.begin(), out.end()), "hello, zip\n");
}

TEST(ZipArchive, ReadOpensTheFileAgainEachTime) {
    ovtest::TempDir tmp;
    // A name the Windows code page cannot hold: the path must go through UTF-16.
    const std::string path = tmp / "copie \xC3\xA9t\xC3\xA9 \xE6\x97\xA5.ipa";
    ovtest::writeBytes(path, ovtest::readBytes(zipPath("stored")));
    ov::ZipArchive z;
    ASSERT_TRUE(z.open(path)) << z.error;
    Bytes out;
    ASSERT_TRUE(z.read(*z.find("small.txt"), out));
    std::filesystem::remove(std::filesystem::path(std::u8string(path.begin(), path.end())));
    out = {1};
    EXPECT_FALSE(z.read(*z.find("small.txt"), out));
    EXPECT_EQ(z.error, "cannot open file");
    EXPECT_TRUE(out.empty());
}

TEST(ZipArchive, EmptyEntries) {
    ov::ZipArchive z;
    ASSERT_TRUE(z.open(zipPath("deflated")));
    const auto* e = z.find("empty.bin");  // deflated: a 2-byte stream for no data
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->method, 8);
    Bytes out{1, 2};
    ASSERT_TRUE(z.read(*e, out)) << z.error;
    EXPECT_TRUE(out.empty());

    ASSERT_TRUE(z.open(zipPath("stored")));
    e = z.find("Payload/Orvanta.app/empty.dat");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->method, 0);
    EXPECT_EQ(e->crc32, 0u);
    out = {3};
    ASSERT_TRUE(z.read(*e, out)) << z.error;
    EXPECT_TRUE(out.empty());
}

// A one-entry archive whose central record claims no compressed bytes, with the
// given method, uncompressed size and CRC; the local header is plain.
Bytes archiveWithEmptyBody(uint16_t method, uint32_t uncompressed, uint32_t crc) {
    // Little-endian; widths above 8 only ever write zeros.
    auto put = [](Bytes& b, uint64_t v, int width) {
        for (int k = 0; k < width; ++k) b.push_back(k < 8 ? static_cast<uint8_t>(v >> (8 * k)) : 0);
    };
    const std::string name = "e.bin";
    Bytes zip = {'P', 'K', 3, 4};
    put(zip, 20, 2);
    put(zip, 0, 2);
    put(zip, method, 2);
    put(zip, 0, 8);  // time, date, CRC (the central record's counts)
    put(zip, 0, 8);  // sizes
    put(zip, static_cast<uint32_t>(name.size()), 2);
    put(zip, 0, 2);
    zip.insert(zip.end(), name.begin(), name.end());

    const uint32_t dirOffset = static_cast<uint32_t>(zip.size());
    zip.insert(zip.end(), {'P', 'K', 1, 2});
    put(zip, 20, 2);
    put(zip, 20, 2);
    put(zip, 0, 2);
    put(zip, method, 2);
    put(zip, 0, 4);
    put(zip, crc, 4);
    put(zip, 0, 4);
    put(zip, uncompressed, 4);
    put(zip, static_cast<uint32_t>(name.size()), 2);
    put(zip, 0, 2 + 2 + 2 + 2 + 4);  // extra, comment, disk, attributes
    put(zip, 0, 4);                  // local header at 0
    zip.insert(zip.end(), name.begin(), name.end());
    const uint32_t dirSize = static_cast<uint32_t>(zip.size()) - dirOffset;

    zip.insert(zip.end(), {'P', 'K', 5, 6});
    put(zip, 0, 4);
    put(zip, 1, 2);
    put(zip, 1, 2);
    put(zip, dirSize, 4);
    put(zip, dirOffset, 4);
    put(zip, 0, 2);
    return zip;
}

TEST(ZipArchive, EntriesWithNoCompressedBytes) {
    struct Case {
        const char* what;
        uint16_t method;
        uint32_t uncompressed;
        uint32_t crc;
        const char* error;  // empty: reads as empty data
    } cases[] = {
        {"stored, empty", 0, 0, 0, ""},
        {"stored, claims bytes it does not have", 0, 5, 0, "CRC mismatch in e.bin"},
        {"stored, wrong CRC", 0, 0, 0x12345678, "CRC mismatch in e.bin"},
        // No bytes are no deflate stream, not even an empty one.
        {"deflated", 8, 0, 0, "inflate failed for e.bin"},
        {"method 12", 12, 0, 0, "unsupported compression method in e.bin"},
        {"method 14", 14, 3, 0, "unsupported compression method in e.bin"},
    };
    ovtest::TempDir tmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = tmp / "empty_body.zip";
        ovtest::writeBytes(path, archiveWithEmptyBody(c.method, c.uncompressed, c.crc));
        ov::ZipArchive z;
        ASSERT_TRUE(z.open(path)) << z.error;
        ASSERT_EQ(z.entries.size(), 1u);
        ASSERT_EQ(z.entries[0].compressedSize, 0u);
        Bytes out{0x42};
        const bool ok = z.read(z.entries[0], out);
        if (!*c.error) {
            ASSERT_TRUE(ok) << z.error;
            EXPECT_TRUE(out.empty());
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(z.error, c.error);
        EXPECT_TRUE(out.empty());
    }
}

// Damage anywhere in an archive: open and read either succeed with the right
// data or fail with a message. Run under the sanitizers, this is the check that
// no offset or count is trusted.
TEST(ZipArchive, SurvivesTruncationAndByteDamage) {
    ovtest::TempDir tmp;
    const Bytes good = ovtest::readBytes(zipPath("deflated"));
    ov::ZipArchive ref;
    ASSERT_TRUE(ref.open(zipPath("deflated")));
    std::mt19937 rng(42);
    const std::string path = tmp / "damaged.zip";

    auto exercise = [&](const Bytes& bytes) {
        ovtest::writeBytes(path, bytes);
        ov::ZipArchive z;
        if (!z.open(path)) {
            EXPECT_FALSE(z.error.empty());
            return;
        }
        for (const auto& e : z.entries) {
            Bytes out;
            if (z.read(e, out)) {
                EXPECT_EQ(out.size(), e.uncompressedSize);
                EXPECT_EQ(ov::crc32(out.data(), out.size(), 0), e.crc32);
            } else {
                EXPECT_FALSE(z.error.empty());
            }
        }
    };

    for (size_t cut = 0; cut < good.size(); cut += 131) {
        Bytes b(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        exercise(b);
    }
    // Byte damage concentrated on the headers, where the numbers live.
    const size_t dirStart = good.size() - 400;
    for (int round = 0; round < 300; ++round) {
        Bytes b = good;
        for (int k = 0; k < 3; ++k) {
            size_t pos = (round % 2) ? dirStart + rng() % (good.size() - dirStart) : rng() % good.size();
            b[pos] = static_cast<uint8_t>(rng());
        }
        exercise(b);
    }
}

}  // namespace
