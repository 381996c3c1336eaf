// The OpenGL ES 1 shims at render scales above 1, and as plain calls where the
// platform never started (the launcher). The enhancement settings and the link
// without the window are tested in gles/.
#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/gles/render_scale.h"
#include "platform/gles/shims.h"
#include "platform/platform.h"
#include "platform/targets.h"
#include "render_gl_fixture.h"

namespace {

using rendertest::Platform;

ov::Config atScale(int scale, int msaa) {
    ov::Config cfg;
    cfg.display.render_scale = scale;
    cfg.display.msaa = msaa;
    return cfg;
}

TEST(GlesShims, ViewportAndScissorScaleBothWays) {
    Platform p(atScale(3, 0));
    ASSERT_TRUE(p.ok());
    gles1::Viewport(0, 0, 320, 480);
    GLint raw[4] = {};
    glGetIntegerv(GL_VIEWPORT, raw);
    EXPECT_EQ(raw[2], 960);
    EXPECT_EQ(raw[3], 1440);
    int v[4] = {};
    gles1::GetIntegerv(GL_VIEWPORT, v);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[2], 320);
    EXPECT_EQ(v[3], 480);

    gles1::Scissor(10, 20, 30, 40);
    glGetIntegerv(GL_SCISSOR_BOX, raw);
    EXPECT_EQ(raw[0], 30);
    EXPECT_EQ(raw[1], 60);
    EXPECT_EQ(raw[2], 90);
    EXPECT_EQ(raw[3], 120);
    gles1::GetIntegerv(GL_SCISSOR_BOX, v);
    EXPECT_EQ(v[0], 10);
    EXPECT_EQ(v[3], 40);

    // A raw viewport not divisible by the scale rounds toward zero.
    glViewport(0, 0, 962, 1441);
    gles1::GetIntegerv(GL_VIEWPORT, v);
    EXPECT_EQ(v[2], 320);
    EXPECT_EQ(v[3], 480);

    // Other names come back as the driver says.
    GLint maxTex = 0;
    int viaShim = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
    gles1::GetIntegerv(GL_MAX_TEXTURE_SIZE, &viaShim);
    EXPECT_EQ(viaShim, maxTex);
    EXPECT_FLOAT_EQ(gles1::renderScale(), 3.0f);

    gles1::PointSize(2.5f);
    GLfloat ps = 0;
    glGetFloatv(GL_POINT_SIZE, &ps);
    EXPECT_FLOAT_EQ(ps, 7.5f);
}

// At scale 2 a line of width 1.5 is three pixels thick in the game frame.
TEST(GlesShims, LineWidthScales) {
    Platform p(atScale(2, 0));
    ASSERT_TRUE(p.ok());
    rendertest::fillDevice(0, 0, 320, 480, 0, 0, 0);
    gles1::Viewport(0, 0, 320, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 320, 480, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(1, 1, 1, 1);
    gles1::LineWidth(1.5f);
    glBegin(GL_LINES);
    glVertex2f(0, 100.25f);
    glVertex2f(320, 100.25f);
    glEnd();
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    plat::readFrame(rgba, w, h, false);
    ASSERT_EQ(w, 640);
    rendertest::savePicture("gles_line_width_scale2", rendertest::Picture{w, h, rgba});
    int rows = 0;
    for (int y = 0; y < h; ++y)
        if (rgba[(static_cast<size_t>(y) * w + 320) * 4] == 255) ++rows;
    EXPECT_EQ(rows, 3);
}

TEST(GlesShims, EnableAndDisableClearTheErrorTheyCause) {
    Platform p(atScale(1, 0));
    ASSERT_TRUE(p.ok());
    const unsigned unknownCap = 0x8D64;  // an ES-only capability desktop GL rejects
    glEnable(unknownCap);
    ASSERT_NE(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the driver accepts the cap";
    gles1::Enable(unknownCap);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    gles1::Disable(unknownCap);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    gles1::Enable(GL_BLEND);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    gles1::Disable(GL_BLEND);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

// The game copies the screen into a texture; from a multisampled framebuffer
// that only works through the resolve target.
TEST(GlesShims, CopyTexImageReadsTheFinishedFrameAtScale) {
    Platform p(atScale(2, 4));
    ASSERT_TRUE(p.ok());
    rendertest::fillDevice(0, 0, 320, 480, 0, 0, 1);
    rendertest::fillDevice(0, 448, 32, 480, 1, 0, 0);  // device bottom-left = GL origin
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    gles1::CopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, 64, 64, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 128);
    std::vector<unsigned char> px(128 * 128 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    EXPECT_EQ(px[0], 255);                        // (0, 0): red corner
    EXPECT_EQ(px[2], 0);
    EXPECT_EQ(px[(100 * 128 + 100) * 4 + 2], 255);  // outside it: blue
    // The game keeps drawing into its own framebuffer afterwards.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), plat::g_fbo);
    glDeleteTextures(1, &tex);
}

// The launcher links the shims without starting the platform: scale 1, no
// hooks, every shim is the plain call on whatever framebuffer is bound.
TEST(GlesShims, WithoutThePlatformTheyArePlainCalls) {
    EXPECT_EQ(plat::g_scale, 1);
    EXPECT_EQ(plat::copyHookBefore(), nullptr);
    rendertest::chooseHeadlessDrivers();
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO));
    SDL_Window* win = SDL_CreateWindow("shims", 200, 100, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(win, nullptr);
    SDL_GLContext gl = SDL_GL_CreateContext(win);
    ASSERT_NE(gl, nullptr);
    gles1::Viewport(1, 2, 30, 40);
    int v[4] = {};
    gles1::GetIntegerv(GL_VIEWPORT, v);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], 30);
    EXPECT_EQ(v[3], 40);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glReadBuffer(GL_BACK);
    gles1::CopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, 16, 16, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLint w = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    EXPECT_EQ(w, 16);
    glDeleteTextures(1, &tex);
    SDL_GL_DestroyContext(gl);
    SDL_DestroyWindow(win);
    SDL_Quit();
}

}  // namespace
