// Screenshots: names that never overwrite, the frame read back and averaged,
// PNG files written whole or not at all.
#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

#include "platform/platform.h"
#include "platform/screenshot_detail.h"
#include "render_gl_fixture.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

TEST(ScreenshotName, NeverOverwritesOneFromTheSameSecond) {
    ovtest::TempDir dir;
    const std::string first = plat::screenshotPath(dir.path(), 1700000000);
    EXPECT_EQ(first, dir / "orvanta_1700000000.png");
    ovtest::writeText(first, "x");
    const std::string second = plat::screenshotPath(dir.path(), 1700000000);
    EXPECT_EQ(second, dir / "orvanta_1700000000_2.png");
    ovtest::writeText(second, "x");
    EXPECT_EQ(plat::screenshotPath(dir.path(), 1700000000), dir / "orvanta_1700000000_3.png");
    // The next second starts over.
    EXPECT_EQ(plat::screenshotPath(dir.path(), 1700000001), dir / "orvanta_1700000001.png");
}

std::vector<unsigned char> bottomUp(int W, int H, unsigned (*value)(int x, int yTop)) {
    std::vector<unsigned char> src(static_cast<size_t>(W) * H * 4);
    for (int yTop = 0; yTop < H; ++yTop)
        for (int x = 0; x < W; ++x) {
            unsigned char* p = &src[(static_cast<size_t>(H - 1 - yTop) * W + x) * 4];
            const unsigned v = value(x, yTop);
            p[0] = static_cast<unsigned char>(v);
            p[1] = static_cast<unsigned char>(255 - v);
            p[2] = static_cast<unsigned char>(v / 2);
            p[3] = 7;  // whatever the frame holds, screenshots are opaque
        }
    return src;
}

TEST(ScreenshotPixels, FlipAndBlockMean) {
    // 4 x 4 blocks whose values are 0..15 (mean 7.5) round down to 7.
    const auto src = bottomUp(8, 8, [](int x, int y) { return static_cast<unsigned>((y % 4) * 4 + (x % 4) + (y / 4) * 100 + (x / 4) * 50); });
    std::vector<unsigned char> out;
    int w = 0, h = 0;
    plat::detail::downscaleFlip(src, 8, 8, 4, out, w, h);
    ASSERT_EQ(w, 2);
    ASSERT_EQ(h, 2);
    ASSERT_EQ(out.size(), 16u);
    EXPECT_EQ(out[0], 7);                 // top-left block
    EXPECT_EQ(out[4], 57);                // top-right block
    EXPECT_EQ(out[8], 107);               // bottom-left block
    EXPECT_EQ(out[12], 157);              // bottom-right block
    EXPECT_EQ(out[1], 255 - 7 - 1);       // mean of (255 - v) = 247.5 -> 247
    EXPECT_EQ(out[3], 255);

    // Without downscaling: only the flip, alpha forced.
    plat::detail::downscaleFlip(src, 8, 8, 1, out, w, h);
    ASSERT_EQ(w, 8);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[(7 * 8 + 7) * 4], 3 * 4 + 3 + 150);
    EXPECT_EQ(out[3], 255);
}

TEST(ScreenshotFile, WritesAPngThatDecodes) {
    ovtest::TempDir dir;
    const auto src = bottomUp(6, 4, [](int x, int y) { return static_cast<unsigned>(x * 40 + y); });
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    plat::detail::downscaleFlip(src, 6, 4, 1, rgba, w, h);
    std::string error;
    ASSERT_TRUE(plat::detail::writePng(dir / "a.png", rgba, w, h, &error)) << error;
    const auto bytes = ovtest::readBytes(dir / "a.png");
    int dw = 0, dh = 0, comp = 0;
    unsigned char* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &dw, &dh, &comp, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(dw, 6);
    EXPECT_EQ(dh, 4);
    EXPECT_EQ(px[(1 * 6 + 5) * 4], 5 * 40 + 1);
    stbi_image_free(px);
}

TEST(ScreenshotFile, AFolderInTheWayFails) {
    ovtest::TempDir dir;
    ASSERT_TRUE(ov::makeDirs(dir / "shot.png"));
    std::vector<unsigned char> rgba(4 * 4 * 4, 128);
    std::string error;
    EXPECT_FALSE(plat::detail::writePng(dir / "shot.png", rgba, 4, 4, &error));
    EXPECT_NE(error.find("shot.png"), std::string::npos);
    EXPECT_TRUE(ov::dirExists(dir / "shot.png"));
}

TEST(ScreenshotFile, NothingToEncodeFails) {
    ovtest::TempDir dir;
    std::string error;
    EXPECT_FALSE(plat::detail::writePng(dir / "empty.png", {}, 0, 0, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ov::fileExists(dir / "empty.png"));
}

#ifndef _WIN32
// A disk that fills up mid-file: the write falls short, the file is removed
// and the failure is logged, instead of leaving a truncated PNG behind.
TEST(ScreenshotFile, ShortWriteRemovesThePartialFile) {
    ovtest::TempDir dir;
    rendertest::captureLog();
    std::vector<unsigned char> rgba(256 * 256 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>(i * 2654435761u >> 13);
    struct rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1000;  // the PNG is far larger
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool ok = plat::detail::writePng(dir / "full.png", rgba, 256, 256, &error);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(ov::fileExists(dir / "full.png"));
    EXPECT_NE(error.find("full.png"), std::string::npos);
    EXPECT_TRUE(rendertest::logContains("platform: screenshot "));
    EXPECT_TRUE(rendertest::logContains("could not be written whole"));
}
#endif

// The frame at scale 4: full resolution, or each pixel the mean of a 4 x 4 block.
TEST(ScreenshotFrame, Scale4FullAndDownscaled) {
    ov::Config cfg;
    cfg.display.render_scale = 4;
    cfg.display.msaa = 0;
    rendertest::Platform p(cfg);
    ASSERT_TRUE(p.ok());
    rendertest::fillDevice(0, 0, 320, 480, 0, 0, 0);
    rendertest::fillDevice(0, 0, 160, 240, 1, 0, 0);
    // A pattern finer than one device point: every other pixel column white.
    plat::bindGameFramebuffer();
    glEnable(GL_SCISSOR_TEST);
    for (int x = 640; x < 1280; x += 2) {
        glScissor(x, 0, 1, 1920);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    std::vector<unsigned char> full, small;
    int fw = 0, fh = 0, sw = 0, sh = 0;
    ASSERT_TRUE(plat::readFrame(full, fw, fh, false));
    ASSERT_TRUE(plat::readFrame(small, sw, sh, true));
    ASSERT_EQ(fw, 1280);
    ASSERT_EQ(fh, 1920);
    ASSERT_EQ(sw, 320);
    ASSERT_EQ(sh, 480);
    EXPECT_EQ(full[0], 255);  // top-left (device (0, 0)) is red
    EXPECT_EQ(full[1], 0);
    EXPECT_EQ(small[0], 255);
    // Right half: 2 of every 4 columns white -> 127 (rounded down mean of 127.5).
    const unsigned char* right = &small[(100 * 320 + 200) * 4];
    EXPECT_EQ(right[0], 127);
    EXPECT_EQ(right[1], 127);
    EXPECT_EQ(right[3], 255);
    for (int i = 0; i < 320 * 480; i += 97) {
        const int y = i / 320, x = i % 320;
        unsigned sum = 0;
        for (int k = 0; k < 4; ++k)
            for (int l = 0; l < 4; ++l) sum += full[((static_cast<size_t>(y) * 4 + k) * 1280 + x * 4 + l) * 4 + 1];
        ASSERT_EQ(small[static_cast<size_t>(i) * 4 + 1], sum / 16) << x << "," << y;
    }

    const std::string dir = ovtest::buildDir() + "test-pictures/";
    ov::makeDirs(dir);
    const std::string fullPath = dir + "screenshot_scale4_full.png";
    const std::string smallPath = dir + "screenshot_scale4_down.png";
    ASSERT_TRUE(plat::saveFramePNG(fullPath, false));
    ASSERT_TRUE(plat::saveFramePNG(smallPath, true));
    // Saved as shown in the default landscape: device (0, 0) at the bottom left.
    for (const auto& [path, ew, eh] : {std::tuple{fullPath, 1920, 1280}, std::tuple{smallPath, 480, 320}}) {
        const auto bytes = ovtest::readBytes(path);
        int w = 0, h = 0, comp = 0;
        unsigned char* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp, 4);
        ASSERT_NE(px, nullptr) << path;
        EXPECT_EQ(w, ew);
        EXPECT_EQ(h, eh);
        EXPECT_EQ(px[static_cast<size_t>(h - 1) * w * 4], 255);  // the red corner survives the encoding
        EXPECT_EQ(px[(static_cast<size_t>(h) * w - 1) * 4], 0);  // device bottom left: black
        stbi_image_free(px);
    }
    // The game framebuffer is bound again for the next frame.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_NE(bound, 0);
}

struct Decoded {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

Decoded decodePng(const std::string& path) {
    Decoded d;
    const auto bytes = ovtest::readBytes(path);
    int comp = 0;
    unsigned char* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &d.w, &d.h, &comp, 4);
    if (!px) return {};
    d.rgba.assign(px, px + static_cast<size_t>(d.w) * d.h * 4);
    stbi_image_free(px);
    return d;
}

// The file shows the picture the player sees: each quarter of the phone's
// screen has its own colour, so a sideways or mirrored file shows at once.
TEST(ScreenshotFrame, SavedAsTheWindowShowsIt) {
    enum Colour { Red, Green, Blue, White };
    const unsigned char rgb[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    struct Case {
        plat::Orient o;
        const char* name;
        int w, h;
        Colour topLeft, topRight, bottomLeft, bottomRight;  // corners of the file
    };
    // Device quarters: top left red, top right green, bottom left blue, bottom right white.
    const Case cases[] = {
        {plat::Orient::Landscape, "screenshot_landscape", 960, 640, Green, White, Red, Blue},
        {plat::Orient::Flipped, "screenshot_landscape_flipped", 960, 640, Blue, Red, White, Green},
        {plat::Orient::Portrait, "screenshot_portrait", 640, 960, Red, Green, Blue, White},
    };
    ov::Config cfg;
    cfg.display.filter = "nearest";
    cfg.display.msaa = 0;
    rendertest::Platform p(cfg);
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(plat::renderScale(), 2);
    const std::string dir = ovtest::buildDir() + "test-pictures/";
    ov::makeDirs(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::setDisplayOrientation(c.o);
        rendertest::fillDevice(0, 0, 160, 240, 1, 0, 0);
        rendertest::fillDevice(160, 0, 320, 240, 0, 1, 0);
        rendertest::fillDevice(0, 240, 160, 480, 0, 0, 1);
        rendertest::fillDevice(160, 240, 320, 480, 1, 1, 1);
        const std::string path = dir + c.name + ".png";
        ASSERT_TRUE(plat::saveFramePNG(path, false));
        const Decoded shot = decodePng(path);
        ASSERT_EQ(shot.w, c.w);
        ASSERT_EQ(shot.h, c.h);
        const std::pair<std::pair<int, int>, Colour> corners[] = {
            {{0, 0}, c.topLeft}, {{c.w - 1, 0}, c.topRight}, {{0, c.h - 1}, c.bottomLeft}, {{c.w - 1, c.h - 1}, c.bottomRight}};
        for (const auto& [xy, colour] : corners) {
            const unsigned char* px = shot.at(xy.first, xy.second);
            EXPECT_EQ(px[0], rgb[colour][0]) << xy.first << "," << xy.second;
            EXPECT_EQ(px[1], rgb[colour][1]) << xy.first << "," << xy.second;
            EXPECT_EQ(px[2], rgb[colour][2]) << xy.first << "," << xy.second;
            EXPECT_EQ(px[3], 255);
        }
        if (plat::isPortrait(c.o)) continue;  // the headless display is too short for a portrait window
        // In landscape the 960 x 640 window shows the picture at 1:1: the file
        // and the window agree pixel for pixel.
        plat::present();
        const rendertest::Picture window = rendertest::readWindow();
        ASSERT_EQ(window.w, shot.w);
        ASSERT_EQ(window.h, shot.h);
        int differ = 0;
        for (int y = 0; y < shot.h; ++y)
            for (int x = 0; x < shot.w; ++x)
                if (std::memcmp(shot.at(x, y), window.at(x, y), 3) != 0) ++differ;
        EXPECT_EQ(differ, 0);
    }
}

TEST(ScreenshotFrame, WindowPicture) {
    ov::Config cfg;
    cfg.display.custom_width = 1000;
    cfg.display.custom_height = 640;
    rendertest::Platform p(cfg);
    ASSERT_TRUE(p.ok());
    rendertest::fillDevice(0, 0, 320, 480, 1, 1, 0);
    plat::present();
    const std::string path = ovtest::buildDir() + "test-pictures/screenshot_window.png";
    ov::makeDirs(ovtest::buildDir() + "test-pictures/");
    ASSERT_TRUE(plat::saveWindowPNG(path));
    const auto bytes = ovtest::readBytes(path);
    int w = 0, h = 0, comp = 0;
    unsigned char* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 1000);
    EXPECT_EQ(h, 640);
    EXPECT_EQ(px[0], 0);                       // black margin
    EXPECT_EQ(px[3], 255);
    EXPECT_EQ(px[(320 * 1000 + 500) * 4], 255);  // yellow picture
    EXPECT_EQ(px[(320 * 1000 + 500) * 4 + 2], 0);
    stbi_image_free(px);
}

}  // namespace
