// Window size, fit to the usable area, render scale and its limits.
#include <gtest/gtest.h>

#include "platform/window_math.h"

namespace {

using plat::Orient;

// One windowSizeFor case: window scale, custom width and height, orientation, and the expected
// size.
struct SizeCase {
    const char* name;
    int window_scale, custom_w, custom_h;
    Orient o;
    int w, h;
};

// The size is the 480 x 320 landscape frame (320 x 480 in portrait) times the window scale, which
// counts as at least 1. A custom size applies only when both custom values are non-zero. The huge
// case expects 64 times the frame, so the scale is capped before the product can overflow.
TEST(RenderWindowSize, FromSettings) {
    const SizeCase cases[] = {
        {"defaults landscape", 2, 0, 0, Orient::Landscape, 960, 640},
        {"portrait", 2, 0, 0, Orient::Portrait, 640, 960},
        {"flipped is landscape", 3, 0, 0, Orient::Flipped, 1440, 960},
        {"custom both set", 2, 1000, 700, Orient::Landscape, 1000, 700},
        {"custom width only is ignored", 2, 1000, 0, Orient::Landscape, 960, 640},
        {"custom height only is ignored", 2, 0, 700, Orient::Portrait, 640, 960},
        {"scale 0 counts as 1", 0, 0, 0, Orient::Landscape, 480, 320},
        {"negative scale counts as 1", -5, 0, 0, Orient::Portrait, 320, 480},
        {"huge scale does not overflow", 2000000000, 0, 0, Orient::Landscape, 480 * 64, 320 * 64},
    };
    for (const auto& c : cases) {
        ov::DisplayCfg d;
        d.window_scale = c.window_scale;
        d.custom_width = c.custom_w;
        d.custom_height = c.custom_h;
        const plat::Size s = plat::windowSizeFor(d, c.o);
        EXPECT_EQ(s.w, c.w) << c.name;
        EXPECT_EQ(s.h, c.h) << c.name;
    }
}

// The cases show a margin of 16 x 48 kept for the window frame: 1280 x 720 leaves 1264 x 672, and
// m = 0.7 turns 1440 x 960 into 1008 x 672. With 975 wide, m = 959 / 960, so 640 shrinks to 639.
// An area smaller than the margins still gives 1 x 1.
TEST(RenderWindowSize, FitToUsableArea) {
    struct Case {
        int w, h, uw, uh, ew, eh;
    } cases[] = {
        {1440, 960, 1280, 720, 1008, 672},  // m = min(672/960, 1264/1440) = 0.7
        {960, 640, 1920, 1080, 960, 640},   // fits: unchanged
        {960, 640, 976, 688, 960, 640},     // exactly fits (m = 1)
        {960, 640, 975, 688, 959, 639},     // one pixel too narrow
        {640, 960, 1280, 720, 448, 672},    // portrait on a short screen
        {960, 640, 10, 20, 1, 1},           // usable area smaller than the frame margins
    };
    for (const auto& c : cases) {
        const plat::Size s = plat::fitToUsable({c.w, c.h}, c.uw, c.uh);
        EXPECT_EQ(s.w, c.ew) << c.w << "x" << c.h << " in " << c.uw << "x" << c.uh;
        EXPECT_EQ(s.h, c.eh) << c.w << "x" << c.h << " in " << c.uw << "x" << c.uh;
    }
}

// orientFromSetting matches exact lower-case text, so "Portrait" and "" fall back to Landscape;
// from degrees, 0 is Flipped, 90 Portrait and 270 Landscape.
TEST(RenderWindowSize, MinimumAndOrientationSetting) {
    EXPECT_EQ(plat::minWindowSize(Orient::Landscape).w, 240);
    EXPECT_EQ(plat::minWindowSize(Orient::Landscape).h, 160);
    EXPECT_EQ(plat::minWindowSize(Orient::Flipped).w, 240);
    EXPECT_EQ(plat::minWindowSize(Orient::Portrait).w, 160);
    EXPECT_EQ(plat::minWindowSize(Orient::Portrait).h, 240);
    EXPECT_EQ(plat::orientFromSetting("portrait"), Orient::Portrait);
    EXPECT_EQ(plat::orientFromSetting("landscape_flipped"), Orient::Flipped);
    EXPECT_EQ(plat::orientFromSetting("landscape"), Orient::Landscape);
    EXPECT_EQ(plat::orientFromSetting("Portrait"), Orient::Landscape);
    EXPECT_EQ(plat::orientFromSetting(""), Orient::Landscape);
    EXPECT_EQ(plat::orientFromDegrees(0), Orient::Flipped);
    EXPECT_EQ(plat::orientFromDegrees(90), Orient::Portrait);
    EXPECT_EQ(plat::orientFromDegrees(270), Orient::Landscape);
}

// The scale is the smaller of pw / 480 and ph / 320 (axes swapped for portrait), rounded up and
// kept within 1 to 8. For example, 961 x 641 gives min(2.002, 2.003), which rounds up to 3, and 0
// x 0 gives 1.
TEST(RenderScale, Automatic) {
    struct Case {
        int pw, ph;
        Orient o;
        int scale;
    } cases[] = {
        {1920, 1080, Orient::Landscape, 4},  // ceil(min(4, 3.375))
        {960, 640, Orient::Landscape, 2},
        {961, 640, Orient::Landscape, 2},    // min is still 2
        {961, 641, Orient::Landscape, 3},
        {640, 960, Orient::Portrait, 2},
        {100, 100, Orient::Landscape, 1},
        {0, 0, Orient::Landscape, 1},        // minimised
        {7680, 4320, Orient::Landscape, 8},  // 13.5 clamped to 8
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::autoRenderScale(c.pw, c.ph, c.o), c.scale) << c.pw << "x" << c.ph;
}

// Worked values: a renderbuffer limit of 8192 allows 8192 / 480 = 17.07, so a scale of 100 becomes
// 17 with scaleLimited set. A texture limit of 4096 allows 8.53, which gives 8. Unknown limits (0)
// leave 12 alone but cut 2000000000 down to 34, a 16320-pixel-tall target. Render scale 0 means
// automatic, which gives 4 at 1920 x 1080.
TEST(RenderScale, ChoiceAndLimits) {
    struct Case {
        const char* name;
        const char* render;
        int render_scale, msaa;
        plat::GpuLimits limits;
        int scale, samples;
        bool limited;
    } cases[] = {
        {"automatic from 1920x1080", "hd", 0, 4, {4, 16384, 16384}, 4, 4, false},
        {"original ignores scale and msaa", "original", 6, 8, {16, 16384, 16384}, 1, 0, false},
        {"configured scale taken as it is", "hd", 3, 0, {4, 16384, 16384}, 3, 0, false},
        {"msaa 32 clamped to 16 then to the driver", "hd", 2, 32, {8, 16384, 16384}, 2, 8, false},
        {"msaa 32 with a 16-sample driver", "hd", 2, 32, {16, 16384, 16384}, 2, 16, false},
        {"negative msaa is 0", "hd", 2, -3, {4, 16384, 16384}, 2, 0, false},
        {"no GL_MAX_SAMPLES answer means no multisampling", "hd", 2, 4, {0, 16384, 16384}, 2, 0, false},
        {"hand-edited scale beyond the renderbuffer limit", "hd", 100, 4, {4, 8192, 16384}, 17, 4, true},
        {"texture limit is the smaller one", "hd", 100, 4, {4, 16384, 4096}, 8, 4, true},
        {"limit below one frame still gives scale 1", "hd", 5, 4, {4, 256, 256}, 1, 4, true},
        {"unknown size limits leave the scale alone", "hd", 12, 4, {4, 0, 0}, 12, 4, false},
        // 320s would overflow an int: still a target a GPU can make.
        {"unknown size limits cap an absurd scale", "hd", 2000000000, 4, {4, 0, 0}, 34, 4, true},
    };
    for (const auto& c : cases) {
        ov::DisplayCfg d;
        d.render = c.render;
        d.render_scale = c.render_scale;
        d.msaa = c.msaa;
        const plat::RenderChoice r = plat::chooseRender(d, 1920, 1080, Orient::Landscape, c.limits);
        EXPECT_EQ(r.scale, c.scale) << c.name;
        EXPECT_EQ(r.samples, c.samples) << c.name;
        EXPECT_EQ(r.scaleLimited, c.limited) << c.name;
        // Whatever was asked, the target fits the reported limits.
        if (c.limits.maxRenderbufferSize >= 480 && c.limits.maxTextureSize >= 480) {
            EXPECT_LE(480 * r.scale, c.limits.maxRenderbufferSize) << c.name;
            EXPECT_LE(480 * r.scale, c.limits.maxTextureSize) << c.name;
        }
    }
}

// Each call first drops multisampling, then halves the scale, and returns false once scale 1
// without samples is reached, so 8 with 4 samples goes 8/0, 4/0, 2/0, 1/0.
TEST(RenderScale, FallbackDropsMultisamplingThenHalvesTheScale) {
    plat::RenderChoice c;
    c.scale = 8;
    c.samples = 4;
    std::vector<std::pair<int, int>> steps;
    while (plat::nextRenderFallback(c)) steps.emplace_back(c.scale, c.samples);
    const std::vector<std::pair<int, int>> expected = {{8, 0}, {4, 0}, {2, 0}, {1, 0}};
    EXPECT_EQ(steps, expected);
}

TEST(RenderFullscreen, ResolutionText) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
        float rate;
    } cases[] = {
        {"1920x1080@60", true, 1920, 1080, 60.0f},
        {"1920x1080", true, 1920, 1080, 0.0f},  // no rate: 0, the closest mode at any rate
        {"1280x720@59.94", true, 1280, 720, 59.94f},
        {"desktop", false, 0, 0, 0.0f},
        {"x1080", false, 0, 0, 0.0f},
        {"1920", false, 0, 0, 0.0f},
        {"0x1080@60", false, 0, 1080, 60.0f},
        {"-1920x1080", false, -1920, 1080, 0.0f},
        {"", false, 0, 0, 0.0f},
    };
    for (const auto& c : cases) {
        // 7 marks an output as never written: a successful parse must overwrite each one, with
        // rate set to 0 when no @ part is given. Failed parses are not compared at all.
        int w = 7, h = 7;
        float rate = 7;
        EXPECT_EQ(plat::parseFullscreenResolution(c.text, w, h, rate), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.text;
            EXPECT_EQ(h, c.h) << c.text;
            EXPECT_FLOAT_EQ(rate, c.rate) << c.text;
        }
    }
}

}  // namespace
