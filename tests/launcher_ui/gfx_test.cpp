// Renderer: canvas mapping, clips and scissor, primitives' geometry and colours, textures, images.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ui_harness.h"

using oui::Color;
using oui::Image;
using oui::Rect;
namespace gm = oui::gfxmath;

namespace {

// Wraps raw RGBA bytes as an image; the callers size px as w * h * 4 themselves.
Image solid(int w, int h, std::vector<uint8_t> px) {
    Image img;
    img.w = w;
    img.h = h;
    img.pixels = std::move(px);
    return img;
}

}  // namespace

TEST(CanvasMapping, ScaleAndOffsetsFollowTheDrawable) {
    struct Case {
        int w, h;
        float scale, ox, oy;
    } cases[] = {
        {1920, 1080, 1.6875f, 150, 0}, {960, 640, 1, 0, 0}, {0, 0, 1, 0, 0},
        {960, 1280, 1, 0, 320},         {480, 320, 0.5f, 0, 0},
    };
    // The 960 x 640 canvas is fitted at one scale and centred. At 1920 x 1080 the scale is min(2,
    // 1.6875) = 1.6875, the canvas spans 1620 pixels, and the 300 left over split into an offset
    // of 150. At 960 x 1280 the 640 spare rows give offsetY 320. A 0 x 0 drawable falls back to
    // scale 1.
    for (const Case& c : cases) {
        const gm::Mapping m = gm::canvasMapping(c.w, c.h);
        EXPECT_FLOAT_EQ(m.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(m.offsetX, c.ox) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(m.offsetY, c.oy) << c.w << "x" << c.h;
    }
    EXPECT_EQ(gm::canvasMapping(0, 0).pixelW, 960);  // a minimised window frames at 960 x 640
}

TEST(CanvasMapping, VisibleRectangleAndPointerConversion) {
    uitest::FrameDriver d(1920, 1080);
    const oui::RectF v = oui::gfx().visible();
    // The visible rectangle is the whole drawable in canvas units: -150 / 1.6875 = -88.89 and 1920
    // / 1.6875 = 1137.78, while 1080 / 1.6875 = 640.
    EXPECT_NEAR(v.x, -88.8889f, 1e-3);
    EXPECT_NEAR(v.w, 1137.7778f, 1e-3);
    EXPECT_FLOAT_EQ(v.h, 640);

    oui::Gfx g;  // a 960 x 640 window of 1920 x 1280 pixels
    g.pixelW = 1920;
    g.pixelH = 1280;
    g.scale = 2;
    g.pixelRatio = 2;
    float cx, cy;
    // A window point times the pixel ratio 2 gives pixel (960, 640), and dividing by the scale 2
    // brings it back to canvas (480, 320).
    g.toCanvas(480, 320, cx, cy);
    EXPECT_FLOAT_EQ(cx, 480);
    EXPECT_FLOAT_EQ(cy, 320);
    int x, y, w, h;
    g.toPixels({10, 20, 100, 50}, x, y, w, h);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
    // Pixels count rows from the bottom: 1280 - (20 + 50) * 2 = 1140.
    EXPECT_EQ(y, 1280 - 140);
}

TEST(Clips, IntersectPopAndScissor) {
    uitest::FrameDriver d;
    auto& g = oui::gfx();
    // Each push intersects with the clip on top. The scissor box is given in bottom-up pixels: y =
    // 640 - (50 + 50) = 540. A push that is disjoint from the top leaves a zero-sized clip rather
    // than a negative one.
    g.pushClip({0, 0, 100, 100});
    g.pushClip({50, 50, 100, 100});
    EXPECT_EQ(g.clips.back(), (Rect{50, 50, 50, 50}));
    EXPECT_TRUE(d.backend.scissorOn);
    EXPECT_EQ(d.backend.scissorBox, (Rect{50, 640 - 100, 50, 50}));
    g.pushClip({500, 500, 10, 10});
    EXPECT_EQ(g.clips.back().w, 0);
    EXPECT_EQ(g.clips.back().h, 0);
    g.popClip();
    EXPECT_EQ(g.clips.back(), (Rect{50, 50, 50, 50}));
    g.popClip();
    g.popClip();
    g.popClip();  // popping an empty stack is harmless
    EXPECT_TRUE(g.clips.empty());
    EXPECT_FALSE(d.backend.scissorOn);
    g.pushClip({0, 0, 10, 10});
    g.begin();  // a new frame never inherits an unbalanced push
    EXPECT_TRUE(g.clips.empty());
    EXPECT_FALSE(d.backend.scissorOn);
}

TEST(Clips, ScissorBoxAtAScaledCanvas) {
    gm::Mapping m = gm::canvasMapping(1920, 1080);
    const Rect box = gm::scissorBox({0, 0, 960, 640}, m);
    EXPECT_EQ(box, (Rect{150, 0, 1620, 1080}));
    EXPECT_EQ(gm::scissorBox({10, 10, -5, -5}, m).w, 0);
}

TEST(Primitives, PolylineSegmentsAndJoints) {
    uitest::FrameDriver d;
    const float pts[] = {0, 0, 10, 0, 10, 10};
    struct Case {
        bool closed;
        float width;
        size_t draws;
    } cases[] = {{true, 1.5f, 3}, {false, 1.5f, 2}, {false, 2, 2 + 3}, {true, 2, 3 + 3}};
    for (const Case& c : cases) {
        d.backend.draws.clear();
        oui::gfx().polyline(pts, 3, c.width, {255, 255, 255, 255}, c.closed);
        EXPECT_EQ(d.backend.draws.size(), c.draws) << c.closed << " " << c.width;
    }
    // A joint of width 2 is a 1.4 x 1.4 square.
    const auto& j = d.backend.draws.back().v;
    EXPECT_NEAR(j[2].x - j[0].x, 1.4f, 1e-5);
}

TEST(Primitives, ColoursArePremultipliedAndAdditiveWritesNoAlpha) {
    uitest::FrameDriver d;
    oui::gfx().fillF(0, 0, 10, 10, {255, 128, 0, 128}, oui::Blend::Add);
    ASSERT_EQ(d.backend.draws.size(), 1u);
    const oui::Vertex& v = d.backend.draws[0].v[0];
    // The colour is premultiplied by alpha: red 255 * 128/255 gives 128/255, and green gives
    // (128/255)^2. The additive blend writes alpha 0.
    EXPECT_NEAR(v.r, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(v.g, 128 / 255.0f * 128 / 255.0f, 1e-6);
    EXPECT_EQ(v.a, 0);
    d.backend.draws.clear();
    oui::gfx().fillF(0, 0, 10, 10, {255, 255, 255, 0});  // fully transparent: nothing
    oui::gfx().fillF(0, 0, 0, 10, {255, 255, 255, 255});  // empty: nothing
    // A line this short draws nothing, just as a transparent or zero-sized fill does.
    oui::gfx().line(1, 1, 1.00001f, 1, 2, {255, 255, 255, 255});
    EXPECT_TRUE(d.backend.draws.empty());
    oui::gfx().gradientH({0, 0, 10, 10}, {0, 0, 0, 0}, {255, 255, 255, 255});  // drawn even with alpha 0
    EXPECT_EQ(d.backend.draws.size(), 1u);
}

TEST(Primitives, TexturedQuadTurnsClockwiseAboutItsCentre) {
    uitest::FrameDriver d;
    oui::Tex t{7, 64, 32};
    oui::gfx().drawRegion(t, {16, 8, 32, 16}, {100, 100, 20, 10}, {255, 255, 255, 255}, oui::Blend::Normal,
                          float(std::numbers::pi / 2));
    ASSERT_EQ(d.backend.draws.size(), 1u);
    const auto& v = d.backend.draws[0].v;
    // Top-left corner (-10, -5) turned a quarter clockwise lands at (+5, -10) from the centre (110, 105).
    EXPECT_NEAR(v[0].x, 115, 1e-4);
    EXPECT_NEAR(v[0].y, 95, 1e-4);
    // The region (16, 8, 32, 16) on a 64 x 32 texture maps u from 16/64 to 48/64 and v from 8/32
    // to 24/32.
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);
    EXPECT_FLOAT_EQ(v[0].v, 0.25f);
    EXPECT_FLOAT_EQ(v[2].u, 0.75f);
    EXPECT_FLOAT_EQ(v[2].v, 0.75f);
    d.backend.draws.clear();
    // A texture with id 0 draws nothing.
    oui::gfx().draw({0, 4, 4}, 0, 0, 4, 4, {255, 255, 255, 255});
    EXPECT_TRUE(d.backend.draws.empty());
}

TEST(Textures, MipChainSizesAndBoxFilter) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> levels;
    } cases[] = {{5, 3, {{2, 1}, {1, 1}}}, {1, 1, {}}, {4, 4, {{2, 2}, {1, 1}}}, {1, 8, {{1, 4}, {1, 2}, {1, 1}}}};
    for (const Case& c : cases) {
        Image img = solid(c.w, c.h, std::vector<uint8_t>(size_t(c.w) * c.h * 4, 9));
        const auto chain = gm::mipChain(img);
        ASSERT_EQ(chain.size(), c.levels.size()) << c.w << "x" << c.h;
        for (size_t i = 0; i < chain.size(); ++i) {
            EXPECT_EQ(chain[i].w, c.levels[i].first);
            EXPECT_EQ(chain[i].h, c.levels[i].second);
        }
    }
    // (sum + 2) / 4 per channel, the last column standing in beyond a 3-wide source.
    Image img = solid(3, 2, {10, 0, 0, 255, 11, 0, 0, 255, 100, 0, 0, 255,  //
                             12, 0, 0, 255, 13, 0, 0, 255, 200, 0, 0, 255});
    // The 3 x 2 source halves to 1 x 1: (10 + 11 + 12 + 13 + 2) / 4 = 12.
    const Image half = gm::halve(img);
    ASSERT_EQ(half.w, 1);
    EXPECT_EQ(half.pixels[0], (10 + 11 + 12 + 13 + 2) / 4);
}

TEST(Textures, UploadSendsEveryLevelAndDestroyClears) {
    uitest::FrameDriver d;
    d.backend.uploads.clear();
    oui::Tex t = oui::gfx().texture(solid(5, 3, std::vector<uint8_t>(60, 1)), true, true);
    ASSERT_EQ(d.backend.uploads.size(), 1u);
    // A 5 x 3 image with mipmaps uploads the base, 2 x 1 and 1 x 1. Destroying the texture zeroes
    // its id and size. An empty image yields id 0.
    EXPECT_EQ(d.backend.uploads[0].size(), 3u);  // levels 0, 1, 2: maximum level 2
    EXPECT_EQ(t.w, 5);
    oui::gfx().destroy(t);
    EXPECT_EQ(t.id, 0u);
    EXPECT_EQ(t.w, 0);
    EXPECT_EQ(oui::gfx().texture(Image{}, true, true).id, 0u);
}

TEST(Images, CropRotateAndLuminanceMask) {
    const Image ab = solid(2, 1, {1, 1, 1, 1, 2, 2, 2, 2});
    // Turning the 2 x 1 image counter-clockwise puts its right pixel on top.
    const Image r = ab.rotatedCCW();
    ASSERT_EQ(r.w, 1);
    ASSERT_EQ(r.h, 2);
    EXPECT_EQ(r.pixels[0], 2);  // B on top
    EXPECT_EQ(r.pixels[4], 1);
    const Image c = ab.crop(1, 0, 3, 1);
    EXPECT_EQ(c.pixels[0], 2);
    EXPECT_EQ(c.pixels[4], 0);  // past the right edge: transparent
    // A 3-wide crop holds 12 bytes; index 11 is the alpha of its last, out-of-range pixel.
    EXPECT_EQ(c.pixels[11], 0);
    Image m = solid(1, 1, {10, 200, 30, 255});
    m.alphaFromLuminance();
    // For this pixel every channel, alpha included, becomes 200.
    EXPECT_EQ(m.pixels, (std::vector<uint8_t>{200, 200, 200, 200}));
}

TEST(Colours, FadeAndLerpRoundHalvesAway) {
    const Color c{10, 20, 30, 255};
    // Alpha is scaled with the factor held to 0..1: 255 * 0.5 = 127.5 rounds to 128.
    EXPECT_EQ(c.fade(0.5f).a, 128);
    EXPECT_EQ(c.fade(7).a, 255);
    EXPECT_EQ(c.fade(-1).a, 0);
    // Halves round away from zero: 1.5 gives 2 and 0.5 gives 1. A t of 9 is held at the far end.
    EXPECT_EQ(Color::lerp({0, 0, 0, 0}, {255, 1, 3, 255}, 0.5f), (Color{128, 1, 2, 128}));
    EXPECT_EQ(Color::lerp({0, 0, 0, 0}, {255, 255, 255, 255}, 9), (Color{255, 255, 255, 255}));
}

TEST(ReadBack, BilinearResampleFlipsRows) {
    // Bottom-up rows: the bottom row is red, the top row is blue.
    const std::vector<uint8_t> rows = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0};
    const Image same = gm::resample(rows, 2, 2, 2, 2);
    EXPECT_EQ(same.pixels[2], 255);   // top-left is blue
    EXPECT_EQ(same.pixels[3], 255);   // alpha always opaque
    EXPECT_EQ(same.pixels[8], 255);   // bottom-left is red
    const Image one = gm::resample(rows, 2, 2, 1, 1);
    // The source's bottom row is red and its top row blue. Sampling a single pixel at the centre
    // mixes the rows equally: 127.5 rounds to 128 in both red and blue.
    EXPECT_EQ(one.pixels[0], 128);
    EXPECT_EQ(one.pixels[2], 128);

    uitest::FrameDriver d;
    d.backend.readBack.assign(960 * 640 * 4, 7);
    Image out;
    // A full 960 x 640 read-back is resampled down to 96 x 64, and each byte stays at 7 because
    // the source is uniform.
    ASSERT_TRUE(oui::gfx().readCanvas(out, 96, 64));
    EXPECT_EQ(out.w, 96);
    EXPECT_EQ(out.pixels[0], 7);
    EXPECT_NE(oui::gfx().canvasSnapshot().id, 0u);
}

TEST(Window, SoftwareRenderersAreKnownByName) {
    struct Case {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.7, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 Software Rasterizer", true},
        {"GDI Generic", true},
        {"Google SwiftShader", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"zink Vulkan 1.3(Lavapipe (LLVM 15.0.7, 256 bits))", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.7)", false},
        {"", false},
    };
    // Matches known software rasterizer names in the GL renderer string. Hardware names and an
    // empty string give false.
    for (const Case& c : cases) EXPECT_EQ(gm::softwareRenderer(c.renderer), c.software) << c.renderer;
}
