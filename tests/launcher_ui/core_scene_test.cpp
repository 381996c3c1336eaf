// The game's core and the chick in the launcher's background, in a real GL window with the
// playable stand-in's pictures: a driver with only the "EXT" framebuffer names, targets
// remade at a new size, the kick cap and the settling spin, brightness and the canvas's
// alpha, when the chick flies, and the resolve prepared at start-up leaving no trace.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>

#include <cstdlib>
#include <string>

#include "ios/data_window.h"
#include "testkit.h"
#include "ui/Background.h"
#include "ui/CoreScene.h"
#include "ui/OrvUI.h"

namespace {

std::string standinAssets() { return ovtest::fixtureDir() + "game_standin/plausible/orvanta.app/"; }

// A driver that knows the framebuffer calls only by their "EXT" names.
void* extNamesOnly(const char* name) {
    const std::string n = name;
    if (n.size() < 3 || n.compare(n.size() - 3, 3, "EXT") != 0) return nullptr;
    return reinterpret_cast<void*>(SDL_GL_GetProcAddress(name));
}

class CoreSceneWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!SDL_Init(SDL_INIT_VIDEO)) GTEST_SKIP() << "no display: " << SDL_GetError();
        oui::gfx().setBackend(nullptr);
        oui::gfx() = oui::Gfx{};
        if (!oui::gfx().init("core scene test", 960, 640, false)) GTEST_SKIP() << "no OpenGL window";
        ios::setAssetsDir(standinAssets());
    }
    void TearDown() override {
        scene::CoreScene::setLookupForTests(nullptr);
        oui::background().shutdown();
        oui::theme() = oui::Theme{};
        ios::setAssetsDir("");
        oui::gfx().shutdown();
        SDL_Quit();
    }
    // The canvas after the scene was added in the window's bottom-left 320 x 240 pixels.
    oui::Image drawn(scene::CoreScene& s, float visibility, int w = 320, int h = 240) {
        oui::gfx().begin();
        s.render(0, 0, w, h, visibility);
        oui::Image img;
        EXPECT_TRUE(oui::gfx().readCanvas(img, 960, 640));
        oui::gfx().present();
        return img;
    }
    // Sum of red, green and blue over the canvas rows that show the bottom 240 pixels.
    static long light(const oui::Image& img) {
        long sum = 0;
        for (int y = img.h - 240; y < img.h; ++y)
            for (int x = 0; x < 320; ++x)
                for (int c = 0; c < 3; ++c) sum += img.pixels[(size_t(y) * img.w + x) * 4 + c];
        return sum;
    }
    static int alphaAt(const oui::Image& img, int x, int y) { return img.pixels[(size_t(y) * img.w + x) * 4 + 3]; }
};

TEST_F(CoreSceneWindow, StartsWithOnlyTheExtNamesAndRemakesItsTargetsAtANewSize) {
    scene::CoreScene::setLookupForTests(extNamesOnly);
    scene::CoreScene s;
    ASSERT_TRUE(s.init()) << "the EXT names were not taken";
    EXPECT_EQ(s.targetWidth(), 0);  // made on the first render
    EXPECT_GT(light(drawn(s, 1)), 0) << "nothing drawn";
    EXPECT_EQ(s.targetWidth(), 320);
    EXPECT_EQ(s.targetHeight(), 240);
    drawn(s, 1, 200, 150);
    EXPECT_EQ(s.targetWidth(), 200);
    EXPECT_EQ(s.targetHeight(), 150);
    // A zero-sized viewport or zero visibility draws nothing and keeps the targets.
    EXPECT_EQ(light(drawn(s, 1, 0, 150)), 0);
    EXPECT_EQ(light(drawn(s, 0)), 0);
    EXPECT_EQ(s.targetWidth(), 200);
    s.shutdown();
    EXPECT_FALSE(s.started());
    EXPECT_EQ(s.targetWidth(), 0);
}

TEST_F(CoreSceneWindow, PreparingTheResolveLeavesNothingBehind) {
    constexpr GLenum kFbBinding = 0x8CA6;
    oui::gfx().begin();
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    GLint fbBefore = -1;
    glGetIntegerv(kFbBinding, &fbBefore);
    oui::Image before, after;
    ASSERT_TRUE(oui::gfx().readCanvas(before, 960, 640));
    scene::CoreScene s;
    s.prepareResolve();
    EXPECT_FALSE(s.started());
    EXPECT_EQ(s.targetWidth(), 0);
    GLint fb = -1, bound = 0;
    GLfloat clear[4] = {};
    glGetIntegerv(kFbBinding, &fb);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(fb, fbBefore);
    EXPECT_EQ(GLuint(bound), tex);
    EXPECT_FLOAT_EQ(clear[2], 0.75f);
    ASSERT_TRUE(oui::gfx().readCanvas(after, 960, 640));
    EXPECT_TRUE(after.pixels == before.pixels) << "the canvas changed";
    oui::gfx().present();
    glDeleteTextures(1, &tex);
    // A started scene keeps its targets.
    ASSERT_TRUE(s.init());
    EXPECT_GT(light(drawn(s, 1)), 0);
    s.prepareResolve();
    EXPECT_EQ(s.targetWidth(), 320);
    EXPECT_GT(light(drawn(s, 1)), 0);
}

TEST_F(CoreSceneWindow, HalfVisibilityIsHalfAsBrightAndTheCanvasAlphaStays) {
    scene::CoreScene s;
    ASSERT_TRUE(s.init());
    const oui::Image full = drawn(s, 1), half = drawn(s, 0.5f);  // no tick between: the same core
    const long a = light(full), b = light(half);
    ASSERT_GT(a, 0);
    EXPECT_NEAR(double(b) / double(a), 0.5, 0.03);
    // Colour is added; the canvas's alpha inside the viewport is what it is outside.
    EXPECT_EQ(alphaAt(full, 160, 639 - 120), alphaAt(full, 700, 100));
}

TEST_F(CoreSceneWindow, AViewportPastTheWindowsEdgeDrawsOnlyTheShownPartAndTheSamePixels) {
    scene::CoreScene s;
    ASSERT_TRUE(s.init());
    const oui::Image whole = drawn(s, 1);
    // The same core with its viewport half past the window's left edge: the target holds
    // the shown half only, and the shown pixels are those of the right half above.
    oui::gfx().begin();
    s.render(-160, 0, 320, 240, 1);
    oui::Image cut;
    ASSERT_TRUE(oui::gfx().readCanvas(cut, 960, 640));
    oui::gfx().present();
    EXPECT_EQ(s.targetWidth(), 160);
    EXPECT_EQ(s.targetHeight(), 240);
    long lit = 0, off = 0;
    for (int y = 640 - 240; y < 640; ++y)
        for (int x = 0; x < 160; ++x)
            for (int c = 0; c < 3; ++c) {
                const int a = whole.pixels[(size_t(y) * 960 + x + 160) * 4 + c];
                const int b = cut.pixels[(size_t(y) * 960 + x) * 4 + c];
                lit += a > 0;
                off += std::abs(a - b) > 8;
            }
    ASSERT_GT(lit, 1000) << "the right half shows no core";
    EXPECT_LT(off, lit / 100) << "the shown part differs from the whole viewport's";
    // Wholly outside the window: nothing drawn, the targets kept.
    oui::gfx().begin();
    s.render(-400, 0, 320, 240, 1);
    oui::gfx().present();
    EXPECT_EQ(s.targetWidth(), 160);
}

TEST_F(CoreSceneWindow, TheCoreIsDrawnAgainOnlyAfterItMoved) {
    scene::CoreScene s;
    ASSERT_TRUE(s.init());
    const long first = light(drawn(s, 1));
    EXPECT_EQ(s.coreDraws(), 1);
    // Between ticks the resolved picture is added again, as bright as before.
    EXPECT_EQ(light(drawn(s, 1)), first);
    EXPECT_EQ(s.coreDraws(), 1);
    s.tick();
    drawn(s, 1);
    EXPECT_EQ(s.coreDraws(), 2);
    s.kick(3);
    drawn(s, 1);
    EXPECT_EQ(s.coreDraws(), 3);
    drawn(s, 1, 200, 150);  // new targets are drawn at once
    EXPECT_EQ(s.coreDraws(), 4);
    EXPECT_GT(light(drawn(s, 1, 200, 150)), 0);
    EXPECT_EQ(s.coreDraws(), 4);
}

TEST_F(CoreSceneWindow, KicksStopAtTwelveAndTheSpinSettlesBack) {
    scene::CoreScene s;
    ASSERT_TRUE(s.init());
    EXPECT_FLOAT_EQ(s.spinSpeed(), 0.55f);
    for (int i = 0; i < 10; ++i) s.kick(3);
    EXPECT_FLOAT_EQ(s.spinSpeed(), 12.0f);
    for (int i = 0; i < 300; ++i) s.tick();  // ten seconds
    EXPECT_FLOAT_EQ(s.spinSpeed(), 0.55f);
    s.kick(0);
    s.kick(-2);
    EXPECT_FLOAT_EQ(s.spinSpeed(), 0.55f);
}

// The first flight 25 s after the clock's start, its draws in their ranges, the next one
// 45 to 110 s after it left; with the fallback look no chick flies.
TEST_F(CoreSceneWindow, TheChickFliesAfterTwentyFiveSecondsAndAgainLater) {
    oui::theme() = oui::Theme{};
    oui::theme().load(standinAssets(), ovtest::sourceDir() + "res/fonts/");
    ASSERT_TRUE(oui::theme().real);
    for (bool fallback : {false, true}) {
        SCOPED_TRACE(fallback ? "fallback look" : "game look");
        oui::theme().fallback = fallback;
        oui::Background b;
        const double dt = 1.0 / 30;
        double now = 0;
        for (; now < 24.9; now += dt) b.update(now, dt, false);
        EXPECT_LT(b.flightStart, 0);
        for (; now < 25.1; now += dt) b.update(now, dt, false);
        if (fallback) {
            EXPECT_LT(b.flightStart, 0);
            continue;
        }
        ASSERT_GE(b.flightStart, 25.0);
        EXPECT_LT(b.flightStart, 25.0 + dt);
        EXPECT_TRUE(b.flightDir == 1.0f || b.flightDir == -1.0f);
        EXPECT_GE(b.flightY, 60.0f);
        EXPECT_LT(b.flightY, 200.0f);
        EXPECT_GE(b.flightSpeed, 70.0f);
        EXPECT_LT(b.flightSpeed, 110.0f);
        // Across 960 units and 60 more on each side at 70 to 110 units a second.
        while (b.flightStart >= 0 && now < 60) {
            now += dt;
            b.update(now, dt, false);
        }
        ASSERT_LT(b.flightStart, 0) << "the chick never left";
        EXPECT_GE(b.nextFlight - now, 45.0 - dt);
        EXPECT_LE(b.nextFlight - now, 110.0);
    }
}

}  // namespace
