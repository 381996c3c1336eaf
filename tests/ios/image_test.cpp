#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ios/image.h"
#include "ios/png_cgbi.h"
#include "log_capture.h"
#include "testkit.h"

namespace {

std::string fx(const std::string& name) { return ovtest::fixtureDir() + "ios_images/" + name; }

ios::ImageRGBA mustLoad(const std::string& name) {
    ios::ImageRGBA img;
    EXPECT_TRUE(ios::loadImage(fx(name), img)) << name;
    return img;
}

class PhoneFilters : public ::testing::TestWithParam<const char*> {};

TEST_P(PhoneFilters, DecodeToTheStoredPixelsInRgbaOrder) {
    const std::string name = GetParam();
    ios::ImageRGBA img = mustLoad(name + ".png");
    auto expected = ovtest::readBytes(fx(name + ".rgba"));
    EXPECT_TRUE(img.premultiplied);
    EXPECT_EQ(size_t(img.width) * size_t(img.height) * 4, expected.size());
    EXPECT_EQ(img.pixels, expected);
}

// Filter 4 (Paeth) on the first row behaves like Sub, as the row above is zero;
// "filter_unknown" uses the bytes 5 and 255, which leave rows as stored.
INSTANTIATE_TEST_SUITE_P(EachFilter, PhoneFilters,
                         ::testing::Values("filter0", "filter1", "filter2", "filter3", "filter4", "mixed",
                                           "filter_unknown", "split_idat"));

TEST(PhonePng, DataSplitOverSeveralChunksDecodesLikeOneChunk) {
    ios::ImageRGBA one = mustLoad("single_idat.png");
    ios::ImageRGBA split = mustLoad("split_idat.png");
    EXPECT_EQ(one.width, 40);
    EXPECT_EQ(one.height, 30);
    EXPECT_EQ(one.pixels, split.pixels);
}

TEST(PhonePng, ColourStaysAsStoredAndBlueAndRedSwap) {
    // Data left over after the last row is ignored; it must not send the file
    // to stb_image, which would premultiply the colour a second time.
    for (const char* name : {"cgbi_2x1.png", "cgbi_2x1_spare_row.png"}) {
        ios::ImageRGBA img = mustLoad(name);
        ASSERT_EQ(img.width, 2) << name;
        ASSERT_EQ(img.height, 1) << name;
        EXPECT_EQ(img.pixels, (std::vector<uint8_t>{0x30, 0x20, 0x10, 0x80, 0, 0, 0, 0})) << name;
        EXPECT_TRUE(img.premultiplied) << name;
    }
}

TEST(PhonePng, OtherColourTypesAndDepthsGoToStbImage) {
    ios::ImageRGBA rgb = mustLoad("cgbi_rgb.png");
    ASSERT_EQ(rgb.width, 2);
    ASSERT_EQ(rgb.height, 2);
    ASSERT_EQ(rgb.pixels.size(), 16u);
    // Stored blue-green-red like every phone-optimised file; stb_image keeps that
    // order, so red and blue are swapped back. No alpha in the file: opaque.
    EXPECT_EQ(rgb.pixels, (std::vector<uint8_t>{3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255, 12, 11, 10, 255}));
    EXPECT_TRUE(rgb.premultiplied);
    ios::ImageRGBA deep = mustLoad("cgbi_16bit.png");
    EXPECT_EQ(deep.width, 2);
    EXPECT_EQ(deep.pixels.size(), 16u);
}

TEST(OrdinaryPng, IsPremultipliedWithRounding) {
    ios::ImageRGBA img = mustLoad("straight_2x2.png");
    ASSERT_EQ(img.width, 2);
    ASSERT_EQ(img.height, 2);
    EXPECT_TRUE(img.premultiplied);
    // (255 * 128 + 127) / 255 = 128, (128 * 128 + 127) / 255 = 64; opaque keeps its
    // colour; fully transparent becomes zero; alpha 1 rounds 90 down to 0.
    EXPECT_EQ(img.pixels, (std::vector<uint8_t>{128, 64, 0, 128, 10, 20, 30, 255,  //
                                                0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST(OrdinaryPng, StandinPicturesLoadBothWays) {
    const std::string app = ovtest::fixtureDir() + "ios_standin/thin/orvanta.app/";
    ios::ImageRGBA title = mustLoad("../ios_standin/thin/orvanta.app/title.png");  // phone-optimised
    EXPECT_EQ(title.width, 512);
    EXPECT_EQ(title.height, 256);
    ios::ImageRGBA icon;
    ASSERT_TRUE(ios::loadImage(app + "Icon.png", icon));  // ordinary
    EXPECT_EQ(icon.width, 57);
    EXPECT_EQ(icon.pixels.size(), 57u * 57u * 4u);
    for (size_t i = 0; i < icon.pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c) ASSERT_LE(icon.pixels[i + c], icon.pixels[i + 3]) << i;
}

TEST(ImageFailures, MissingOrUndecodableFilesLeaveTheImageAlone) {
    ios::ImageRGBA img;
    img.width = 3;
    img.height = 1;
    img.pixels.assign(12, 7);
    for (const char* name : {"does_not_exist.png", "cgbi_garbage.png", "cgbi_short.png", "filter0.rgba"}) {
        EXPECT_FALSE(ios::loadImage(fx(name), img)) << name;
        EXPECT_EQ(img.width, 3);
        EXPECT_EQ(img.pixels, std::vector<uint8_t>(12, 7));
        EXPECT_FALSE(img.premultiplied);
    }
}

TEST(ImageFailures, HugePicturesAreRefusedWithALogLine) {
    ovtest::LogCapture log;
    ios::ImageRGBA img;
    EXPECT_FALSE(ios::loadImage(fx("huge_cgbi.png"), img));
    EXPECT_FALSE(ios::loadImage(fx("huge_plain.png"), img));
    EXPECT_EQ(log.count("60000 x 60000 pixels"), 2);
    EXPECT_TRUE(img.pixels.empty());
}

TEST(ImageFailures, PicturesWithinTheSideLimitButTooManyPixelsAreRefused) {
    // 8000 x 8000 stays under 8192 a side but over the 4096 x 4096 pixels in all;
    // the header alone decides, so the tiny body is never inflated.
    auto bytes = ovtest::readBytes(fx("huge_plain.png"));
    for (size_t at : {16u, 20u}) {  // IHDR width and height, big-endian
        bytes[at] = 0;
        bytes[at + 1] = 0;
        bytes[at + 2] = 8000 >> 8;
        bytes[at + 3] = 8000 & 0xFF;
    }
    ovtest::LogCapture log;
    ios::ImageRGBA img;
    EXPECT_FALSE(ios::decodeImage(bytes.data(), bytes.size(), "wide.png", img));
    EXPECT_TRUE(log.contains("orvanta: image: wide.png is 8000 x 8000 pixels, more than the 8192 a side or "
                             "16777216 in all that are accepted"));
}

TEST(ImageFailures, EveryTruncationFailsCleanlyOrDecodes) {
    // Cut files must never be read past their end (the sanitizer build checks);
    // a cut inside the image data cannot decode.
    for (const char* name : {"split_idat.png", "straight_2x2.png", "filter3.png"}) {
        auto bytes = ovtest::readBytes(fx(name));
        ios::ImageRGBA full;
        ASSERT_TRUE(ios::decodeImage(bytes.data(), bytes.size(), name, full));
        for (size_t n = 0; n < bytes.size(); ++n) {
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
            ios::ImageRGBA img;
            if (ios::decodeImage(cut.data(), cut.size(), name, img)) {
                // Only the trailing IEND (and CRCs) may be missing.
                ASSERT_GE(n, bytes.size() - 16) << name << " cut at " << n;
                ASSERT_EQ(img.pixels, full.pixels) << name << " cut at " << n;
            }
        }
    }
}

TEST(PngPieces, ChunkWalkStopsAtDataPastTheEnd) {
    auto bytes = ovtest::readBytes(fx("cgbi_2x1.png"));
    ios::png::ChunkScan scan;
    ASSERT_TRUE(ios::png::scanChunks(bytes.data(), bytes.size(), scan));
    EXPECT_TRUE(scan.cgbi);
    EXPECT_EQ(scan.width, 2u);
    EXPECT_EQ(scan.colorType, 6);
    // Cut one byte short of the end of the IDAT data.
    size_t idat = std::string(bytes.begin(), bytes.end()).find("IDAT");
    size_t length = (size_t(bytes[idat - 4]) << 24) | (bytes[idat - 3] << 16) | (bytes[idat - 2] << 8) | bytes[idat - 1];
    ASSERT_GE(length, 5u);
    ios::png::ChunkScan cut;
    EXPECT_FALSE(ios::png::scanChunks(bytes.data(), idat + 4 + length - 1, cut));
    // Fewer than 12 bytes left for the next chunk header end the walk normally.
    ios::png::ChunkScan shortTail;
    EXPECT_TRUE(ios::png::scanChunks(bytes.data(), idat + 6, shortTail));
    EXPECT_TRUE(shortTail.idat.empty());
}

TEST(PngPieces, SizesAreComputedIn64Bits) {
    EXPECT_EQ(ios::png::filteredSize(0xFFFFFFFFu, 0xFFFFFFFFu),
              uint64_t(0xFFFFFFFFu) * (uint64_t(0xFFFFFFFFu) * 4 + 1));
}

TEST(PngPieces, PremultiplyRoundsToNearest) {
    std::vector<uint8_t> px{255, 128, 0, 128, 200, 100, 50, 255, 99, 98, 97, 0};
    ios::png::premultiply(px);
    EXPECT_EQ(px, (std::vector<uint8_t>{128, 64, 0, 128, 200, 100, 50, 255, 0, 0, 0, 0}));
}

}  // namespace
