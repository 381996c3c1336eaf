// How the support library builds stb_image (stb_image_impl.c): every single
// buffer it may ask for is capped, as it sizes them from what a picture claims,
// and the PNM reader, which reads past its buffer on 16-bit files, is left out.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

void put32be(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// stb_image does not check chunk CRCs, so they are left zero. `claimed` is the
// length written in the chunk header; `data` what actually follows.
void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data, uint32_t claimed) {
    put32be(png, claimed);
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32be(png, 0);
}

std::vector<uint8_t> pngStart(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32be(ihdr, width);
    put32be(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, not interlaced
    chunk(png, "IHDR", ihdr, 13);
    return png;
}

// A zlib stream of one fixed-Huffman block: a zero byte, then `repeats` copies
// of "258 bytes from distance 1" (13 bits each), so it decodes to
// 1 + 258 x repeats zero bytes.
std::vector<uint8_t> zlibBomb(uint32_t repeats) {
    std::vector<uint8_t> out = {0x78, 0x01};
    uint32_t bits = 0;
    int have = 0;
    auto put = [&](uint32_t value, int count) {  // LSB first, as deflate packs
        bits |= value << have;
        have += count;
        while (have >= 8) {
            out.push_back(static_cast<uint8_t>(bits));
            bits >>= 8;
            have -= 8;
        }
    };
    // Huffman codes go out most significant bit first.
    auto code = [&](uint32_t value, int count) {
        for (int k = count - 1; k >= 0; --k) put((value >> k) & 1, 1);
    };
    put(1, 1);           // final block
    put(1, 2);           // fixed codes
    code(0x30, 8);       // literal 0
    for (uint32_t i = 0; i < repeats; ++i) {
        code(0xC5, 8);   // length symbol 285: 258 bytes
        code(0, 5);      // distance code 0: distance 1
    }
    code(0, 7);          // end of block
    put(0, 7);
    out.insert(out.end(), {0, 0, 0, 0});  // adler-32, not checked
    return out;
}

std::string failureOf(const std::vector<uint8_t>& png) {
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    if (px) {
        stbi_image_free(px);
        return "decoded";
    }
    return stbi_failure_reason() ? stbi_failure_reason() : "";
}

TEST(StbLimits, ChunkClaimingMoreThanTheCapIsRefusedBeforeAllocating) {
    // A 40-byte file whose image-data chunk claims 654 MiB: stb_image would
    // allocate a gigabyte for it before finding the data missing.
    std::vector<uint8_t> png = pngStart(1, 1);
    chunk(png, "IDAT", {0x78, 0x01, 0x03}, 0x2700003F);
    EXPECT_EQ(failureOf(png), "outofmem");
}

TEST(StbLimits, ChunkClaimWithinTheCapStillFailsOnlyForMissingData) {
    std::vector<uint8_t> png = pngStart(1, 1);
    chunk(png, "IDAT", {0x78, 0x01, 0x03}, 1u << 20);
    EXPECT_EQ(failureOf(png), "outofdata");
}

std::vector<uint8_t> pictureWithData(uint32_t width, uint32_t height, const std::vector<uint8_t>& z) {
    std::vector<uint8_t> png = pngStart(width, height);
    chunk(png, "IDAT", z, static_cast<uint32_t>(z.size()));
    chunk(png, "IEND", {}, 0);
    return png;
}

TEST(StbLimits, DeflateBombInsideAPictureStopsAtTheCap) {
    // About 1.1 MB of data that inflates to 180 MB for a one-pixel picture:
    // the output buffer doubles from 5 bytes and the step past 256 MiB fails.
    EXPECT_EQ(failureOf(pictureWithData(1, 1, zlibBomb(700000))), "outofmem");
}

TEST(StbLimits, TheBombShapeDecodesWhenItsSizeFitsThePicture) {
    // 259 zero bytes are exactly the rows of a 9 x 7 picture (filter byte plus
    // 36 bytes each), so the test above fails for its size alone.
    EXPECT_EQ(failureOf(pictureWithData(9, 7, zlibBomb(1))), "decoded");
}

TEST(StbFormats, PnmIsLeftOut) {
    const std::string ppm = "P6\n1 1\n255\n\x10\x20\x30";
    EXPECT_NE(failureOf(std::vector<uint8_t>(ppm.begin(), ppm.end())), "decoded");
}

}  // namespace
