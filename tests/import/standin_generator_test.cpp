// The stand-in copy itself: plausible pictures (plain and phone-optimised),
// 16-bit LPCM sounds in both byte orders, and an executable whose data
// segment holds its own addresses, in the ARMv6 slice of a fat file too.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstring>

#include "import/manifest.h"
#include "standin.h"
#include "support/byte_order.h"
#include "support/inflate.h"
#include "support/macho.h"
#include "support/zip.h"
#include "testkit.h"

namespace {

using ov::be32;

// The phone's form keeps only the raw deflate stream (no zlib header, no
// checksum): stb's decoder gives up at such a stream's last bits, so its
// pixels are inflated here the way the zip reader does it.
std::vector<uint8_t> cgbiPixels(const std::vector<uint8_t>& png, size_t expected) {
    // The walk starts at 8, past the PNG signature. Each chunk has a 4-byte big-endian length, a
    // 4-byte type, its data and a 4-byte CRC, so the next chunk is 12 + len further on. Every IDAT
    // payload is joined in order, because the compressed stream may be split across several of
    // them.
    std::vector<uint8_t> idat;
    size_t pos = 8;
    // The loop stops once fewer than 12 bytes are left for another chunk's length, type and CRC.
    while (pos + 12 <= png.size()) {
        const uint32_t len = be32(png.data() + pos);
        if (std::memcmp(png.data() + pos + 4, "IDAT", 4) == 0)
            idat.insert(idat.end(), png.begin() + static_cast<long>(pos + 8),
                        png.begin() + static_cast<long>(pos + 8 + len));
        pos += 12 + len;
    }
    std::vector<uint8_t> raw;
    // EXPECT rather than ASSERT is used because this helper returns a value. A failure is
    // recorded, and the caller's size comparison then fails as well.
    EXPECT_TRUE(ov::inflateRaw(idat.data(), idat.size(), raw, expected));
    return raw;
}

TEST(StandinCopy, PicturesDecodeAndSomeArePhoneOptimised) {
    int phoneOptimised = 0;
    // The first 21 rows of the table are taken to be the pictures, and the ends_with check below
    // holds each of them to that.
    for (size_t i = 0; i < 21; ++i) {
        const std::string name(ov::kManifest[i].name);
        SCOPED_TRACE(name);
        ASSERT_TRUE(name.ends_with(".png"));
        const std::vector<uint8_t> png = ovtest::readBytes(ovtest::standinApp() + "/" + name);
        // 33 bytes is the 8-byte signature plus a whole IHDR chunk (4 + 4 + 13 + 4). That is the
        // least needed to read the width and height.
        ASSERT_GT(png.size(), 33u);
        // The phone form puts a CgBI chunk first. Its type sits at 12, after the signature and its
        // own length field. That chunk carries 4 data bytes, 16 in all, which moves IHDR from 8 to
        // 24.
        const bool cgbi = std::memcmp(png.data() + 12, "CgBI", 4) == 0;
        const size_t ihdr = cgbi ? 8 + 16 : 8;
        ASSERT_EQ(std::memcmp(png.data() + ihdr + 4, "IHDR", 4), 0);
        const uint32_t w = be32(png.data() + ihdr + 8), h = be32(png.data() + ihdr + 12);
        if (name == "Default.png") {
            // Width and height are packed into one number so that one comparison checks both: 320
            // x 480 becomes 320480.
            EXPECT_EQ(w * 1000 + h, 320u * 1000 + 480);
        }
        if (cgbi) {
            ++phoneOptimised;
            // Each inflated row is a filter byte plus 4 bytes per pixel. For example, 320 x 480
            // gives 480 * 1281 = 614880 bytes.
            const size_t rows = size_t(h) * (size_t(w) * 4 + 1);
            EXPECT_EQ(cgbiPixels(png, rows).size(), rows);
            continue;
        }
        int x = 0, y = 0, n = 0;
        // Four channels are forced only to get a decode. The check is that stb accepts the file
        // and agrees with IHDR's size.
        stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &x, &y, &n, 4);
        ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
        stbi_image_free(pixels);
        EXPECT_EQ(x, static_cast<int>(w));
        EXPECT_EQ(y, static_cast<int>(h));
    }
    // Requiring between 6 and 20 of the 21 pictures to be phone-optimised makes both decoding
    // paths run.
    EXPECT_GT(phoneOptimised, 5);
    EXPECT_LT(phoneOptimised, 21);
}

TEST(StandinCopy, SoundsAreSixteenBitLpcmInBothByteOrders) {
    int mono = 0, stereo = 0, little = 0, big = 0;
    // Rows 21 to 45, 25 in all, are the sounds.
    for (size_t i = 21; i < 46; ++i) {
        const std::string name(ov::kManifest[i].name);
        SCOPED_TRACE(name);
        const std::vector<uint8_t> caf = ovtest::readBytes(ovtest::standinApp() + "/" + name);
        ASSERT_GT(caf.size(), 8u + 12u + 32u + 16u);
        EXPECT_EQ(std::memcmp(caf.data(), "caff", 4), 0);
        EXPECT_EQ(std::memcmp(caf.data() + 8, "desc", 4), 0);
        // The description's data starts at 20: 8 bytes of file header, then the chunk's 4-byte
        // type and 8-byte size. Within it the format id is at 8, the flags at 12, the channel
        // count at 24 and the bits per channel at 28.
        const uint8_t* desc = caf.data() + 20;
        EXPECT_EQ(std::memcmp(desc + 8, "lpcm", 4), 0);
        const uint32_t flags = be32(desc + 12), channels = be32(desc + 24), bits = be32(desc + 28);
        EXPECT_EQ(bits, 16u);
        (channels == 1 ? mono : stereo)++;
        ((flags & 2) ? little : big)++;
    }
    EXPECT_GT(mono, 0);
    EXPECT_GT(stereo, 0);
    EXPECT_GT(little, 0);
    EXPECT_GT(big, 0);
}

// Each word is read little-endian and must equal kDataSegmentAddress plus its offset. Any shift,
// truncation or byte swap of the segment therefore breaks the match at the first bad word.
void expectOwnAddresses(const std::vector<uint8_t>& segment) {
    ASSERT_EQ(segment.size(), ov::kDataSegmentSize);
    for (size_t off = 0; off < segment.size(); off += 4) {
        const uint32_t word = segment[off] | (segment[off + 1] << 8) | (segment[off + 2] << 16) |
                              (uint32_t(segment[off + 3]) << 24);
        ASSERT_EQ(word, ov::kDataSegmentAddress + off) << off;
    }
}

TEST(StandinCopy, DataSegmentHoldsItsOwnAddresses) {
    std::vector<uint8_t> segment;
    ASSERT_TRUE(ov::extractDataSegment(ovtest::readBytes(ovtest::standinApp() + "/orvanta"), segment));
    expectOwnAddresses(segment);

    ov::ZipArchive zip;
    ASSERT_TRUE(zip.open(ovtest::standinIpa("fat")));
    std::vector<uint8_t> fat;
    const ov::ZipArchive::Entry* e = zip.find("Payload/orvanta.app/orvanta");
    ASSERT_TRUE(e && zip.read(*e, fat));
    // 0xCAFEBABE is the big-endian magic of a fat Mach-O header, which shows this variant really
    // carries several slices.
    ASSERT_EQ(be32(fat.data()), 0xCAFEBABEu);
    segment.clear();
    ASSERT_TRUE(ov::extractDataSegment(fat, segment));
    expectOwnAddresses(segment);  // the ARMv6 slice, listed second
}

TEST(StandinCopy, ArchiveHoldsTheExtrasOfARealApp) {
    ov::ZipArchive zip;
    ASSERT_TRUE(zip.open(ovtest::standinIpa("good")));
    for (const char* name : {"Payload/", "Payload/orvanta.app/_CodeSignature/CodeResources", "iTunesMetadata.plist",
                             "Payload/orvanta.app/Info.plist", "Payload/orvanta.app/PkgInfo"})
        EXPECT_NE(zip.find(name), nullptr) << name;
    bool stored = false, deflated = false;
    for (const auto& entry : zip.entries) {
        // Empty entries, such as folders, are skipped because they say nothing about compression.
        // Method 0 is stored and method 8 is deflated, and the archive must contain both.
        if (entry.uncompressedSize == 0) continue;
        stored |= entry.method == 0;
        deflated |= entry.method == 8;
    }
    EXPECT_TRUE(stored);
    EXPECT_TRUE(deflated);
}

}  // namespace
