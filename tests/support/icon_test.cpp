/*
 * Checks the embedded icon image in three ways. The raw bytes are checked against the PNG header
 * layout and decoded with stb_image. The SDL surface that ov::iconSurface builds from them is
 * checked the same way. Last, ov::setWindowIcon is tried on a null window and on a real hidden
 * window. The pixel checks sample the four corners, which must be fully transparent, and the
 * centre, which must be opaque with red plus blue greater than twice its green.
 */
#include "support/icon.h"

#include <gtest/gtest.h>

#include <SDL3/SDL.h>
#include <stb_image.h>

#include <cstring>

namespace {

TEST(Icon, IsA256SquareRgbaPng) {
    // 33 bytes is the 8-byte PNG signature plus the whole IHDR chunk (length, type, 13 data bytes,
    // CRC), so every fixed offset read below lies inside the array.
    ASSERT_GT(ov::kIconPngSize, 33u);
    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_EQ(std::memcmp(ov::kIconPng, sig, 8), 0);
    // The chunk type follows the signature and its 4-byte length, at offset 12. IHDR data starts
    // at 16 with width and height, so bit depth lands at 24, colour type at 25 and interlace
    // method at 28.
    EXPECT_EQ(std::memcmp(ov::kIconPng + 12, "IHDR", 4), 0);
    EXPECT_EQ(ov::kIconPng[24], 8);  // bit depth
    EXPECT_EQ(ov::kIconPng[25], 6);  // RGBA
    EXPECT_EQ(ov::kIconPng[28], 0);  // not interlaced

    int w = 0, h = 0, comp = 0;
    // The last argument asks stb_image for four channels; comp still reports the file's own
    // channel count, which must also be 4.
    stbi_uc* px = stbi_load_from_memory(ov::kIconPng, static_cast<int>(ov::kIconPngSize), &w, &h,
                                        &comp, 4);
    ASSERT_NE(px, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
    EXPECT_EQ(comp, 4);
    // stb_image packs rows tightly at 256 × 4 bytes; the size_t cast keeps the offset product out
    // of int arithmetic.
    auto at = [&](int x, int y) { return px + (static_cast<size_t>(y) * 256 + x) * 4; };
    // Transparent background, opaque planet in the middle.
    for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}}) EXPECT_EQ(at(x, y)[3], 0);
    const stbi_uc* mid = at(128, 128);
    EXPECT_EQ(mid[3], 255);
    EXPECT_GT(mid[0] + mid[2], 2 * mid[1]);  // magenta/purple: red and blue over green
    stbi_image_free(px);
}

TEST(Icon, DecodedSurfaceShowsThePlanetOnClearGround) {
    SDL_Surface* s = ov::iconSurface();
    ASSERT_NE(s, nullptr) << SDL_GetError();
    EXPECT_EQ(s->w, 256);
    EXPECT_EQ(s->h, 256);
    EXPECT_EQ(s->format, SDL_PIXELFORMAT_RGBA32);
    // An SDL surface may pad its rows, so the row step here is pitch rather than width × 4.
    auto at = [&](int x, int y) { return static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch + size_t(x) * 4; };
    for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}}) EXPECT_EQ(at(x, y)[3], 0);
    const uint8_t* mid = at(128, 128);
    EXPECT_EQ(mid[3], 255);
    EXPECT_GT(mid[0] + mid[2], 2 * mid[1]);
    SDL_DestroySurface(s);
}

TEST(Icon, NullWindowIsIgnored) {
    EXPECT_FALSE(ov::setWindowIcon(nullptr));
}

// A real window (Xvfb under the test script, the desktop under wine): the
// offscreen driver has no icons to set.
TEST(Icon, SetsOnARealWindow) {
    // Without a video driver the test skips rather than fails, since there is no window to give an
    // icon.
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) GTEST_SKIP() << "no video: " << SDL_GetError();
    SDL_Window* win = SDL_CreateWindow("icon", 320, 200, SDL_WINDOW_HIDDEN);
    if (!win) {
        std::string why = SDL_GetError();
        // The error text is copied first so it survives the SDL call that follows.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no window: " << why;
    }
    EXPECT_TRUE(ov::setWindowIcon(win)) << SDL_GetError();
    EXPECT_TRUE(ov::setWindowIcon(win)) << SDL_GetError();  // setting it again replaces the first
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
