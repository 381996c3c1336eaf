// The runtime's readers of game, override and document files: a size cap with
// a log line, phone-optimised pictures that never get premultiplied twice, cut
// picture data that never decodes, and PNG as the only picture format.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ios/data_window.h"
#include "ios/foundation.h"
#include "ios/image.h"
#include "ios/sound/engine_detail.h"
#include "log_capture.h"
#include "support/crc32.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

using Bytes = std::vector<uint8_t>;

void be32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}

void chunk(Bytes& png, const char* type, const Bytes& body) {
    be32(png, uint32_t(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    png.insert(png.end(), typed.begin(), typed.end());
    be32(png, ov::crc32(typed.data(), typed.size(), 0));
}

// Raw deflate in stored blocks (what the phone variant keeps in its IDAT).
Bytes storedDeflate(const Bytes& data) {
    Bytes out{1, uint8_t(data.size()), uint8_t(data.size() >> 8), uint8_t(~data.size()), uint8_t(~data.size() >> 8)};
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A one-row phone-optimised PNG: "CgBI" first, raw deflate, colour as stored.
Bytes phonePng(uint32_t width, uint8_t depth, uint8_t colour, uint8_t interlace, const Bytes& row,
               const Bytes& palette = {}, const Bytes& alphas = {}, size_t cutStream = 0) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(png, "CgBI", {0x50, 0x00, 0x20, 0x06});
    Bytes ihdr;
    be32(ihdr, width);
    be32(ihdr, 1);
    ihdr.insert(ihdr.end(), {depth, colour, 0, 0, interlace});
    chunk(png, "IHDR", ihdr);
    if (!palette.empty()) chunk(png, "PLTE", palette);
    if (!alphas.empty()) chunk(png, "tRNS", alphas);
    Bytes raw{0};  // filter: none
    raw.insert(raw.end(), row.begin(), row.end());
    Bytes stream = storedDeflate(raw);
    stream.resize(stream.size() - cutStream);
    chunk(png, "IDAT", stream);
    chunk(png, "IEND", {});
    return png;
}

// Stored blue-green-red, premultiplied: (0x10, 0x20, 0x30) under alpha 0x80
// is red 0x30, green 0x20, blue 0x10, and stays so.
TEST(PhonePngFallback, EveryFormatKeepsTheStoredPremultipliedColour) {
    struct Case {
        const char* what;
        Bytes png;
        Bytes rgba;
    };
    const Case cases[] = {
        {"16-bit RGBA", phonePng(1, 16, 6, 0, {0x10, 0x10, 0x20, 0x20, 0x30, 0x30, 0x80, 0x80}),
         {0x30, 0x20, 0x10, 0x80}},
        // One pixel interlaced is laid out as if it were not.
        {"8-bit RGBA, interlaced", phonePng(1, 8, 6, 1, {0x10, 0x20, 0x30, 0x80}), {0x30, 0x20, 0x10, 0x80}},
        {"8-bit grey and alpha", phonePng(1, 8, 4, 0, {0x60, 0x80}), {0x60, 0x60, 0x60, 0x80}},
        {"16-bit grey and alpha", phonePng(1, 16, 4, 0, {0x60, 0x60, 0x80, 0x80}), {0x60, 0x60, 0x60, 0x80}},
        {"palette with transparency", phonePng(1, 8, 3, 0, {0}, {0x10, 0x20, 0x30}, {0x80}), {0x30, 0x20, 0x10, 0x80}},
        {"8-bit RGB", phonePng(1, 8, 2, 0, {0x10, 0x20, 0x30}), {0x30, 0x20, 0x10, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ios::ImageRGBA img;
        ASSERT_TRUE(ios::decodeImage(c.png.data(), c.png.size(), c.what, img));
        EXPECT_EQ(img.pixels, c.rgba);
        EXPECT_TRUE(img.premultiplied);
    }
}

TEST(PhonePngFallback, ImageDataCutShortNeverDecodes) {
    // Two pixels, the stream cut by 1 to 8 bytes: the decoder's zero padding
    // would fill the missing bytes and hand back wrong pixels.
    const Bytes row = {0x10, 0x20, 0x30, 0x80, 0x11, 0x21, 0x31, 0x81};
    const Bytes whole = phonePng(2, 8, 6, 0, row);
    ios::ImageRGBA img;
    ASSERT_TRUE(ios::decodeImage(whole.data(), whole.size(), "whole", img));
    EXPECT_EQ(img.pixels, (Bytes{0x30, 0x20, 0x10, 0x80, 0x31, 0x21, 0x11, 0x81}));
    for (size_t cut = 1; cut <= 8; ++cut) {
        SCOPED_TRACE(cut);
        const Bytes png = phonePng(2, 8, 6, 0, row, {}, {}, cut);
        ios::ImageRGBA part;
        EXPECT_FALSE(ios::decodeImage(png.data(), png.size(), "cut", part));
        EXPECT_TRUE(part.pixels.empty());
    }
}

TEST(PictureFormats, OnlyPngIsRead) {
    // One pixel each, valid in its own format.
    Bytes bmp = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,
                 0, 0, 0, 0, 4, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 20, 30, 0};
    Bytes gif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00,
                 0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
                 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 10, 20, 30};
    const std::string hdrText = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n";
    Bytes hdr(hdrText.begin(), hdrText.end());
    hdr.insert(hdr.end(), {128, 128, 128, 129});
    for (const auto& [what, bytes] : {std::pair{"BMP", bmp}, {"GIF", gif}, {"TGA", tga}, {"HDR", hdr}}) {
        SCOPED_TRACE(what);
        ios::ImageRGBA img;
        EXPECT_FALSE(ios::decodeImage(bytes.data(), bytes.size(), what, img));
    }
}

// A sparse file of 41 MiB: no game, override or document file is that big.
std::string sparseFile(const ovtest::TempDir& tmp, const std::string& name) {
    const std::string path = tmp / name;
    ovtest::writeText(path, "x");
    std::filesystem::resize_file(ov::fsPath(path), (41ull << 20));
    return path;
}

TEST(ReaderLimits, FilesBeyondTheGameFileCapAreRefusedWithALogLine) {
    ovtest::TempDir tmp;
    ovtest::LogCapture log;

    const std::string picture = sparseFile(tmp, "title.png");
    ios::ImageRGBA img;
    EXPECT_FALSE(ios::loadImage(picture, img));
    EXPECT_TRUE(log.contains("image: " + picture + " is larger than the 40 MiB a game file can be"));

    const std::string sound = sparseFile(tmp, "oa_SE_quit.caf");
    EXPECT_EQ(ios::sound::loadSound(sound.c_str()), nullptr);
    EXPECT_TRUE(log.contains("SoundEngine: " + sound + " is larger than the 40 MiB a game file can be"));

    const std::string document = sparseFile(tmp, "save.dat");
    char buffer[16];
    EXPECT_FALSE(NSData_readFile(document, buffer, sizeof buffer));
    EXPECT_TRUE(log.contains("NSData: " + document + " is larger than the 40 MiB a game file can be"));

    const std::string exe = sparseFile(tmp, "orvanta");
    EXPECT_FALSE(ios::loadExecutableData(exe));
    EXPECT_TRUE(log.contains("game data: " + exe + " is larger than the 40 MiB a game file can be"));
}

}  // namespace
