// The real window, context and render targets under a headless GL driver.
#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gl_fbo.h"
#include "platform/gles/render_scale.h"
#include "platform/platform.h"
#include "platform/targets.h"
#include "render_gl_fixture.h"

namespace {

using rendertest::Platform;

void expectWindowSize(int w, int h) {
    int ww = 0, wh = 0;
    // Waits for pending window changes, such as the resize from setDisplayOrientation, so the size
    // read next is the one last asked for.
    SDL_SyncWindow(plat::window());
    SDL_GetWindowSize(plat::window(), &ww, &wh);
    EXPECT_EQ(ww, w);
    EXPECT_EQ(wh, h);
}

void expectMinimumSize(int w, int h) {
    int mw = 0, mh = 0;
    SDL_GetWindowMinimumSize(plat::window(), &mw, &mh);
    EXPECT_EQ(mw, w);
    EXPECT_EQ(mh, h);
}

TEST(RenderWindow, DefaultsOpenA960x640WindowAtScale2) {
    rendertest::captureLog();
    ov::Config cfg;
    Platform p(cfg);
    ASSERT_TRUE(p.ok());
    expectWindowSize(960, 640);
    expectMinimumSize(240, 160);
    EXPECT_EQ(plat::displayOrientation(), plat::Orient::Landscape);
    // Scale 2 turns the 320 x 480 portrait frame into a 640 x 960 target, whatever the window's
    // landscape shape.
    EXPECT_EQ(plat::renderScale(), 2);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The default asks for 4 samples, and the result can be no more than the driver reports.
    EXPECT_EQ(plat::msaaSamples(), std::min(4, static_cast<int>(maxSamples)));
    EXPECT_EQ(plat::targetWidth(), 640);
    EXPECT_EQ(plat::targetHeight(), 960);
    EXPECT_TRUE(rendertest::logContains("platform: windowed window 960x640"));
    EXPECT_TRUE(rendertest::logContains("platform: OpenGL "));
    EXPECT_TRUE(rendertest::logContains("platform: render target 640x960 (scale 2, msaa"));
    // The game framebuffer is bound for the game to draw.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), plat::g_fbo);
}

TEST(RenderWindow, OrientationChangesSwapTheWindowOnlyForPortrait) {
    ov::Config cfg;
    Platform p(cfg);
    ASSERT_TRUE(p.ok());
    // Flipped keeps the landscape size; only Portrait swaps width and height, and the minimum size
    // swaps with them.
    plat::setDisplayOrientation(plat::Orient::Flipped);
    expectWindowSize(960, 640);
    expectMinimumSize(240, 160);
    plat::setDisplayOrientation(plat::Orient::Portrait);
    expectWindowSize(640, 960);
    expectMinimumSize(160, 240);
    EXPECT_EQ(plat::displayOrientation(), plat::Orient::Portrait);
    plat::setDisplayOrientation(plat::Orient::Portrait);  // same: nothing happens
    expectWindowSize(640, 960);
    plat::setDisplayOrientation(plat::Orient::Landscape);
    expectWindowSize(960, 640);
    expectMinimumSize(240, 160);
}

TEST(RenderWindow, PortraitSettingOpensPortrait) {
    ov::Config cfg;
    cfg.game.orientation = "portrait";
    // Window scale 1 in portrait gives the bare 320 x 480 frame, and at that window size the
    // automatic render scale is also 1.
    cfg.display.window_scale = 1;
    Platform p(cfg);
    ASSERT_TRUE(p.ok());
    expectWindowSize(320, 480);
    expectMinimumSize(160, 240);
    EXPECT_EQ(plat::renderScale(), 1);
}

TEST(RenderTargets, OriginalRenderIsScale1WithoutMultisampling) {
    ov::Config cfg;
    cfg.display.render = "original";
    // The original render ignores both render_scale and msaa, whatever they hold.
    cfg.display.render_scale = 4;
    cfg.display.msaa = 8;
    Platform p(cfg);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(plat::renderScale(), 1);
    EXPECT_EQ(plat::msaaSamples(), 0);
}

TEST(RenderTargets, MsaaIsClampedToTheDriver) {
    ov::Config cfg;
    // 32 is first capped at 16, then at the driver's GL_MAX_SAMPLES.
    cfg.display.msaa = 32;
    cfg.display.render_scale = 1;
    Platform p(cfg);
    ASSERT_TRUE(p.ok());
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    EXPECT_EQ(plat::msaaSamples(), std::min(16, static_cast<int>(maxSamples)));
}

TEST(RenderTargets, BlurBordersGetTheirSmallTargets) {
    ov::Config cfg;
    cfg.display.borders = "blur";
    Platform p(cfg);
    ASSERT_TRUE(p.ok());
    EXPECT_NE(plat::g_blurFbo[0], 0u);
    EXPECT_NE(plat::g_blurFbo[1], 0u);
    glBindTexture(GL_TEXTURE_2D, plat::g_blurTex[1]);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 30);
}

// A hand-edited render_scale larger than the GPU's renderbuffers is clamped.
TEST(RenderTargets, ScaleBeyondTheGpuLimitIsClamped) {
    rendertest::captureLog();
    // The override must be set before Platform runs plat::init and cleared right after it, so
    // later tests see the real driver; 480 * 4 = 1920 fits in 2000, while 480 * 5 = 2400 does not.
    const plat::GpuLimits small{4, 2000, 4096};  // 2000 / 480: at most scale 4
    plat::setGpuLimitsForTests(&small);
    ov::Config cfg;
    cfg.display.render_scale = 6;
    Platform p(cfg);
    plat::setGpuLimitsForTests(nullptr);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(plat::renderScale(), 4);
    EXPECT_EQ(plat::targetHeight(), 1920);
    EXPECT_TRUE(rendertest::logContains("platform: render scale 6 needs a larger target"));
}

// A target the driver refuses (here more samples than it has, because the
// limits were overstated) raises a GL error; init falls back instead of
// drawing into a broken framebuffer.
TEST(RenderTargets, GlErrorFallsBackToNoMultisampling) {
    rendertest::captureLog();
    // Claiming 64 samples lets chooseRender keep msaa 16, so the request reaches the driver and
    // fails there rather than being clamped beforehand.
    const plat::GpuLimits claimed{64, 16384, 16384};
    plat::setGpuLimitsForTests(&claimed);
    ov::Config cfg;
    cfg.display.render_scale = 1;
    cfg.display.msaa = 16;
    Platform p(cfg);
    plat::setGpuLimitsForTests(nullptr);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (maxSamples >= 16) GTEST_SKIP() << "this driver has 16 samples";
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(plat::msaaSamples(), 0);
    EXPECT_EQ(plat::renderScale(), 1);
    EXPECT_TRUE(rendertest::logContains(
        "platform: could not allocate the render target 320x480 (scale 1, msaa 16): GL error 0x"));
    EXPECT_TRUE(rendertest::logContains("platform: retrying the render target with scale 1, msaa 0"));
    EXPECT_TRUE(rendertest::logContains("platform: render target 320x480 (scale 1, msaa 0)"));
    // The fallback must leave no GL error pending for the game's own checks to trip over.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The fallback target really works.
    rendertest::fillDevice(0, 0, 320, 480, 0, 1, 0);
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    plat::readFrame(rgba, w, h, false);
    ASSERT_EQ(rgba.size(), 320u * 480u * 4u);
    EXPECT_EQ(rgba[1], 255);
    EXPECT_EQ(rgba[0], 0);
}

// Gives pointers only for names ending in EXT and null for every other name, like a driver that
// offers framebuffer objects only under their extension names.
SDL_FunctionPointer extOnly(const char* name) {
    const size_t n = std::strlen(name);
    if (n < 3 || std::strcmp(name + n - 3, "EXT") != 0) return nullptr;
    return SDL_GL_GetProcAddress(name);
}

// A loader that resolves nothing, so loadFramebufferFunctions has to report failure.
SDL_FunctionPointer nothing(const char*) { return nullptr; }

TEST(RenderTargets, DriverWithOnlyExtNamesWorks) {
    ov::Config cfg;
    cfg.display.render_scale = 2;
    Platform p(cfg);
    ASSERT_TRUE(p.ok());
    // Reloads the framebuffer function pointers through extOnly; the checks below prove they came
    // from the EXT names.
    ASSERT_TRUE(plat::loadFramebufferFunctions(extOnly));
    EXPECT_EQ(reinterpret_cast<SDL_FunctionPointer>(plat::pGenFramebuffers),
              SDL_GL_GetProcAddress("glGenFramebuffersEXT"));
    EXPECT_EQ(reinterpret_cast<SDL_FunctionPointer>(plat::pBlitFramebuffer),
              SDL_GL_GetProcAddress("glBlitFramebufferEXT"));
    // Rebuilds the targets with the EXT pointers; at scale 2 the frame reads back 640 wide, and
    // its first pixel is blue.
    ASSERT_TRUE(plat::createTargets());
    rendertest::fillDevice(0, 0, 320, 480, 0, 0, 1);
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    plat::readFrame(rgba, w, h, false);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(rgba[2], 255);

    EXPECT_FALSE(plat::loadFramebufferFunctions(nothing));
    // A failed load clears the pointers instead of keeping the earlier ones.
    EXPECT_EQ(plat::pGenFramebuffers, nullptr);
    ASSERT_TRUE(plat::loadFramebufferFunctions());  // back to the real names for shutdown
}

TEST(RenderWindow, BindGameFramebufferBeforeInitIsHarmless) {
    // Called with no platform started: there is no window, windowToDevice reports failure and the
    // content rect is empty.
    plat::bindGameFramebuffer();
    EXPECT_EQ(plat::window(), nullptr);
    float dx = 0, dy = 0;
    EXPECT_FALSE(plat::windowToDevice(10, 10, dx, dy));
    EXPECT_EQ(plat::contentRect().w, 0.0f);
}

}  // namespace
