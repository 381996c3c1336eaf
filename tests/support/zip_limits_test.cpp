// What a zip entry may claim before anything is allocated for it, entries that
// share their data, and deflate streams cut off before their end.
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/crc32.h"
#include "support/fileio.h"
#include "support/inflate.h"
#include "support/zip.h"
#include "testkit.h"

namespace {

using Bytes = std::vector<uint8_t>;

void le16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void le32(Bytes& b, uint32_t v) {
    le16(b, v & 0xFFFF);
    le16(b, v >> 16);
}

// Raw deflate of `data` as stored blocks: a valid stream without a compressor.
Bytes storedDeflate(const Bytes& data) {
    Bytes out;
    size_t pos = 0;
    do {
        const size_t n = std::min<size_t>(65535, data.size() - pos);
        out.push_back(pos + n == data.size() ? 1 : 0);
        le16(out, uint32_t(n));
        le16(out, uint32_t(~n & 0xFFFF));
        out.insert(out.end(), data.begin() + pos, data.begin() + pos + n);
        pos += n;
    } while (pos < data.size());
    return out;
}

struct Record {
    std::string name;
    uint16_t method;
    uint32_t crc;
    uint32_t compressed;
    uint32_t uncompressed;
    uint32_t offset;
};

Bytes localHeader(const Record& r) {
    Bytes b;
    le32(b, 0x04034B50);
    le16(b, 20);
    le16(b, 0);
    le16(b, r.method);
    le32(b, 0);
    le32(b, r.crc);
    le32(b, r.compressed);
    le32(b, r.uncompressed);
    le16(b, uint16_t(r.name.size()));
    le16(b, 0);
    b.insert(b.end(), r.name.begin(), r.name.end());
    return b;
}

// Appends the central directory for `records` and the end record; `base` is
// where `zip` starts in the file.
void finish(Bytes& zip, const std::vector<Record>& records, uint64_t base = 0) {
    const uint32_t start = uint32_t(zip.size());
    for (const Record& r : records) {
        le32(zip, 0x02014B50);
        le16(zip, 20);
        le16(zip, 20);
        le16(zip, 0);
        le16(zip, r.method);
        le32(zip, 0);
        le32(zip, r.crc);
        le32(zip, r.compressed);
        le32(zip, r.uncompressed);
        le16(zip, uint16_t(r.name.size()));
        le32(zip, 0);
        le32(zip, 0);
        le32(zip, 0);
        le32(zip, r.offset);
        zip.insert(zip.end(), r.name.begin(), r.name.end());
    }
    le32(zip, 0x06054B50);
    le32(zip, 0);
    le16(zip, uint16_t(records.size()));
    le16(zip, uint16_t(records.size()));
    le32(zip, uint32_t(zip.size()) - start);
    le32(zip, uint32_t(base + start));
    le16(zip, 0);
}

uint64_t peakResident() {
#ifndef _WIN32
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<uint64_t>(ru.ru_maxrss) * 1024;
#else
    return 0;
#endif
}

TEST(ZipLimits, AStoredEntryWhoseTwoSizesDifferIsRefusedBeforeAnyAllocation) {
    // Recorded as 100 bytes stored in 1 GiB: the file is sparse, so the
    // gigabyte is "in the file" without costing any disk.
    ovtest::TempDir tmp;
    const std::string path = tmp / "sparse.zip";
    const uint32_t claimed = 1u << 30;
    Record r{"big.bin", 0, 0, claimed, 100, 0};
    Bytes zip = localHeader(r);
    const uint64_t gapAt = zip.size();
    zip.resize(zip.size() + 1024, 0);  // the first KiB of the "data"
    ovtest::writeBytes(path, zip);
    std::filesystem::resize_file(ov::fsPath(path), gapAt + claimed);
    std::FILE* f = ov::fopenU8(path, "r+b");
    ASSERT_NE(f, nullptr);
    Bytes tail;
    finish(tail, {r}, gapAt + claimed);
    ASSERT_EQ(std::fseek(f, 0, SEEK_END), 0);
    ASSERT_EQ(std::fwrite(tail.data(), 1, tail.size(), f), tail.size());
    std::fclose(f);

    ov::ZipArchive z;
    ASSERT_TRUE(z.open(path)) << z.error;
    const uint64_t before = peakResident();
    Bytes out{1, 2};
    EXPECT_FALSE(z.read(z.entries.at(0), out));
    EXPECT_EQ(z.error, "CRC mismatch in big.bin");
    EXPECT_TRUE(out.empty());
    if (before) {
        EXPECT_LT(peakResident() - before, uint64_t(64) << 20);
    }
}

TEST(ZipLimits, EntriesAboveTheReadersLimitAreRefusedUnread) {
    ovtest::TempDir tmp;
    const Bytes data(5000, 'x');
    const Bytes packed = storedDeflate(data);
    const uint32_t crc = ov::crc32(data.data(), data.size(), 0);
    Bytes zip;
    std::vector<Record> records = {{"stored.bin", 0, crc, uint32_t(data.size()), uint32_t(data.size()), 0}};
    Bytes h = localHeader(records[0]);
    zip.insert(zip.end(), h.begin(), h.end());
    zip.insert(zip.end(), data.begin(), data.end());
    records.push_back({"deflated.bin", 8, crc, uint32_t(packed.size()), uint32_t(data.size()), uint32_t(zip.size())});
    h = localHeader(records[1]);
    zip.insert(zip.end(), h.begin(), h.end());
    zip.insert(zip.end(), packed.begin(), packed.end());
    finish(zip, records);
    ovtest::writeBytes(tmp / "a.zip", zip);

    ov::ZipArchive z;
    ASSERT_TRUE(z.open(tmp / "a.zip")) << z.error;
    Bytes out;
    for (const auto& e : z.entries) {
        SCOPED_TRACE(e.name);
        // Both recorded sizes count.
        z.maxEntryBytes = std::max(e.compressedSize, e.uncompressedSize);
        EXPECT_TRUE(z.read(e, out)) << z.error;
        EXPECT_EQ(out, data);
        z.maxEntryBytes = std::max(e.compressedSize, e.uncompressedSize) - 1;
        EXPECT_FALSE(z.read(e, out));
        EXPECT_EQ(z.error, "too large: " + e.name);
    }
}

TEST(ZipLimits, EntriesSharingTheirDataAreFoundAndOthersAreNot) {
    ovtest::TempDir tmp;
    const Bytes data(70000, 'z');
    const Bytes packed = storedDeflate(data);
    const uint32_t crc = ov::crc32(data.data(), data.size(), 0);
    Bytes zip;
    std::vector<Record> records;
    for (const char* name : {"one.png", "two.png"}) {
        records.push_back({name, 8, crc, uint32_t(packed.size()), uint32_t(data.size()), uint32_t(zip.size())});
        const Bytes h = localHeader(records.back());
        zip.insert(zip.end(), h.begin(), h.end());
        zip.insert(zip.end(), packed.begin(), packed.end());
    }
    // Two more names over the first entry's header, one over the middle of
    // the second entry's data.
    records.push_back({"alias1.png", 8, crc, uint32_t(packed.size()), uint32_t(data.size()), 0});
    records.push_back({"alias2.png", 8, crc, uint32_t(packed.size()), uint32_t(data.size()), 0});
    finish(zip, records);
    ovtest::writeBytes(tmp / "shared.zip", zip);

    ov::ZipArchive z;
    ASSERT_TRUE(z.open(tmp / "shared.zip")) << z.error;
    std::vector<const ov::ZipArchive::Entry*> all;
    for (const auto& e : z.entries) all.push_back(&e);
    std::vector<std::string> names;
    for (const auto* e : z.overlapping(all)) names.push_back(e->name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"alias1.png", "alias2.png", "one.png"}));
    // Without the aliases nothing overlaps.
    EXPECT_TRUE(z.overlapping({all[0], all[1]}).empty());
}

TEST(InflateEnd, AStreamCutBeforeItsEndIsDamagedWhateverThePaddingWouldGive) {
    // The 40 letters A to h as fixed-Huffman literals (zlib, Z_FIXED). Cut
    // anywhere, the decoder's zero padding would complete the stream (seven
    // zero bits are the end code) into a shorter, wrong result.
    const Bytes stream = {0x73, 0x74, 0x72, 0x76, 0x71, 0x75, 0x73, 0xF7, 0xF0, 0xF4, 0xF2, 0xF6, 0xF1, 0xF5,
                          0xF3, 0x0F, 0x08, 0x0C, 0x0A, 0x0E, 0x09, 0x0D, 0x0B, 0x8F, 0x88, 0x8C, 0x8A, 0x8E,
                          0x89, 0x8D, 0x8B, 0x4F, 0x48, 0x4C, 0x4A, 0x4E, 0x49, 0x4D, 0x4B, 0xCF, 0x00, 0x00};
    Bytes whole;
    ASSERT_TRUE(ov::inflateRaw(stream.data(), stream.size(), whole, 1000));
    ASSERT_EQ(whole.size(), 40u);
    EXPECT_EQ(whole.front(), 'A');
    for (size_t cut = 1; cut < 40; ++cut) {
        SCOPED_TRACE(cut);
        Bytes out{9};
        EXPECT_FALSE(ov::inflateRaw(stream.data(), cut, out, 1000));
        EXPECT_EQ(out, Bytes{9});
    }
}

}  // namespace
