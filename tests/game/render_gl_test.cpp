// In a real GL window: textures from pictures, the ball's quadrant colours
// where the judgement expects them, the bitmap font's glyph spacing, and
// pictures of the core, a meteor flight and the game-over sheet for a person.
#include <gtest/gtest.h>

#include <SDL3/SDL_opengl.h>

#include <cmath>

#include "game/core.h"
#include "game/data_tables.h"
#include "game/font.h"
#include "game/game_globals.h"
#include "game/gameover.h"
#include "game/texture2d.h"
#include "game_env.h"
#include "ios/foundation.h"
#include "ios/ns_timer.h"
#include "log_capture.h"
#include "testkit.h"

namespace {

using gametest::GameTest;

// The test skips when there is no GL context. The 320 by 480 viewport puts the world origin at
// pixel (160, 240), and the probes below use that.
class RenderGl : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!gametest::glContext()) GTEST_SKIP() << "no GL context: " << SDL_GetError();
        gametest::useStandin("plausible");
        glViewport(0, 0, 320, 480);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The game's camera: perspective, looking at the core from +z, y up.
    static void camera(float distance) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // h is tan(25 degrees) at near plane 1, which gives a 50-degree vertical field. w scales h
        // by the 320/480 aspect ratio.
        const float n = 1, f = 100, h = n * std::tan(25.0f * 3.14159265f / 180), w = h * 320 / 480;
        glFrustum(-w, w, -h, h, n, f);
        glMatrixMode(GL_MODELVIEW);
        const float eye[3] = {0, 0, distance}, up[3] = {0, 1, 0}, target[3] = {0, 0, 0};
        float m[16];
        MTXLookAt(m, eye, up, target);
        glLoadMatrixf(m);
        // With w = 0 the light is directional, shining from +z along the view.
        const float lightPos[4] = {0, 0, 10, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, lightPos);
        glEnable(GL_LIGHT0);
        glEnable(GL_NORMALIZE);
        glFrontFace(GL_CCW);
        glEnableClientState(GL_VERTEX_ARRAY);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // The projection maps one world unit to one pixel, with the origin at the centre of the 320 by
    // 480 viewport.
    static void ortho() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-160, 160, -240, 240, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnableClientState(GL_VERTEX_ARRAY);
    }
    // keep() adds the object to owned and returns it, so it can wrap a creating call.
    template <class T>
    T* keep(T* o) {
        owned.push_back(o);
        return o;
    }
};

// For a w by h picture, the expected texture sides, the texture coordinates of the picture's far
// edge, and the number of halvings.
struct Layout {
    int w, h;
    unsigned texW, texH;
    float maxS, maxT;
    int halvings;
};

// Sides round up to powers of two. For 320 by 480 that gives 512 by 512, with maxS = 320/512 =
// 0.625 and maxT = 480/512 = 0.9375. A 2048-wide picture is halved once to reach 1024: 2048 by 100
// becomes 1024 by 50, stored in height 64 with maxT 50/64.
TEST_F(RenderGl, TextureSizesAreSidesRoundedUpThenHalvedToAtMost1024) {
    const Layout cases[] = {
        {320, 480, 512, 512, 0.625f, 0.9375f, 0}, {64, 64, 64, 64, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 0},
        {1, 3, 1, 4, 1, 0.75f, 0}, {2048, 100, 1024, 64, 1, 50.0f / 64, 1}, {2048, 1, 1024, 1, 1, 0.5f, 1},
        {8192, 2, 1024, 1, 1, 0.25f, 3},
    };
    for (const auto& c : cases) {
        ios::ImageRGBA img;
        img.width = c.w;
        img.height = c.h;
        img.pixels.assign(static_cast<size_t>(c.w) * c.h * 4, 200);
        Texture2D* t = keep(Texture2D::initWithPixels(img));
        ASSERT_NE(t, nullptr) << c.w << "x" << c.h;
        EXPECT_EQ(t->texWidth, c.texW) << c.w << "x" << c.h;
        EXPECT_EQ(t->texHeight, c.texH) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(t->maxS, c.maxS) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(t->maxT, c.maxT) << c.w << "x" << c.h;
        EXPECT_EQ(t->format, 1);
        EXPECT_EQ(textureLayoutFor(c.w, c.h).halvings, c.halvings);
    }
}

// Red holds the column (mod 256) and green holds row × 60. After one halving, column 3 comes from
// source column 6, and row 1 comes from source row 2, whose green is 2 × 60 = 120.
TEST_F(RenderGl, AHalvedPictureKeepsEverySecondPixelAndAnUploadKeepsTheBinding) {
    ios::ImageRGBA img;
    img.width = 2048;
    img.height = 4;
    img.pixels.resize(2048 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2048; ++x) {
            uint8_t* p = &img.pixels[(static_cast<size_t>(y) * 2048 + x) * 4];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y * 60);
            p[2] = 7;
            p[3] = 255;
        }
    GLuint mine = 0;
    glGenTextures(1, &mine);
    glBindTexture(GL_TEXTURE_2D, mine);
    Texture2D* t = keep(Texture2D::initWithPixels(img));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), mine) << "the upload left the caller's texture bound";
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->texWidth, 1024u);
    EXPECT_EQ(t->texHeight, 2u);
    std::vector<uint8_t> back(1024 * 2 * 4);
    // The readback binds the new texture itself and then rebinds the caller's texture before
    // deleting it.
    glBindTexture(GL_TEXTURE_2D, t->texName);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    glBindTexture(GL_TEXTURE_2D, mine);
    EXPECT_EQ(back[4 * 3], static_cast<uint8_t>(6));           // row 0, column 3 = source column 6
    EXPECT_EQ(back[(1024 + 5) * 4 + 1], static_cast<uint8_t>(120));  // row 1 = source row 2
    glDeleteTextures(1, &mine);
}

// Loading a missing file returns null and logs its name once. For a real picture, contentSize
// keeps the picture's own width while the texture side rounds up.
TEST_F(RenderGl, AMissingPictureIsNullWithOneLogLine) {
    ovtest::LogCapture log;
    EXPECT_EQ(Texture2D::initWithImage("no such picture.png"), nullptr);
    EXPECT_EQ(log.count("Image is Null (no such picture.png)"), 1);
    Texture2D* font = keep(Texture2D::initWithImage("font.png"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->texWidth, 1024u);
    EXPECT_EQ(font->texHeight, 32u);
    EXPECT_FLOAT_EQ(font->contentSize.width, 900.0f);
}

// The ball is drawn alone at camera distance 6. Each probe sits 45 pixels along a diagonal. Its
// colour must agree with core->check at the matching world point (±1, ±1, 1.5) for type 1, where a
// result of 1 means red.
TEST_F(RenderGl, TheBallShowsRedUpperRightAndLowerLeftWhereCheckCallsThemRed) {
    CCore* core = keep((new CCore())->init());
    core->initParam();
    refill(core);
    ASSERT_NE(core->texture(CCore::kMaterial), nullptr);
    ASSERT_NE(core->texture(CCore::kEnergy), nullptr);
    camera(6);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    core->glow = 0;  // the ball alone, no panels
    core->draw();
    const gametest::Pixels px = gametest::readBack("core_quadrants");
    // Probe points 45 degrees off the axes, well inside the ball's outline.
    struct Probe {
        const char* where;
        int x, y;
        float worldX, worldY;
    } probes[] = {
        {"upper right", 160 + 45, 240 - 45, 1, 1}, {"lower left", 160 - 45, 240 + 45, -1, -1},
        {"upper left", 160 - 45, 240 - 45, -1, 1}, {"lower right", 160 + 45, 240 + 45, 1, -1},
    };
    for (const auto& p : probes) {
        const unsigned char* c = px.at(p.x, p.y);
        const float world[3] = {p.worldX, p.worldY, 1.5f};
        const bool checkSaysRed = core->check(world, 1) == 1;
        const bool pixelIsRed = c[0] > c[2] + 30;
        const bool pixelIsBlue = c[2] > c[0] + 30;
        EXPECT_EQ(pixelIsRed, checkSaysRed) << p.where << " rgb " << int(c[0]) << "," << int(c[1]) << "," << int(c[2]);
        EXPECT_EQ(pixelIsBlue, !checkSaysRed) << p.where;
    }
    EXPECT_TRUE(px.at(160 + 45, 240 - 45)[0] > 60) << "upper right is lit red";
    SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
}

TEST_F(RenderGl, GlyphsOfTheBitmapFontStandThirtyPointsApart) {
    // The override directory is cleared right after init, so only the font loads from the fixture
    // cells.
    ios::setOverrideDir(ovtest::fixtureDir() + "game_standin/fontcells/");
    CFont* f = keep((new CFont())->init());
    ios::setOverrideDir("");
    ortho();
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // "A0Z l" with size 25 and spacing 5: glyph i centred at y = 100 - 30 i.
    f->draw(0, 100, 0, 25, 25, 5, 7, 1, "A0Z l");
    const gametest::Pixels px = gametest::readBack("font_cells");
    // Each cell is drawn as red 7 × cell, green 255 − 7 × cell and blue 128, so the colour
    // identifies which cell was drawn. An entry of -1 marks the space, which draws nothing.
    const int expectCell[5] = {0, 26, 25, -1, 11};
    for (int i = 0; i < 5; ++i) {
        const int screenY = 240 - (100 - 30 * i);
        const unsigned char* c = px.at(160, screenY);
        if (expectCell[i] < 0) {
            EXPECT_EQ(c[0] + c[1] + c[2], 0) << "a space draws nothing";
            continue;
        }
        EXPECT_NEAR(c[0], 7 * expectCell[i], 2) << "glyph " << i;
        EXPECT_NEAR(c[1], 255 - 7 * expectCell[i], 2) << "glyph " << i;
        EXPECT_EQ(c[2], 128) << "glyph " << i;
    }
    // Between glyphs (spacing 5) nothing is drawn; a glyph is 25 points tall.
    EXPECT_EQ(px.at(160, 240 - 100 + 14)[2], 0);
    // Screen row 154 is world y 86, which is 14 below glyph 0's centre and past its half height of
    // 12.5, so it lies in the gap. Row 151, 11 below the centre, is still inside the glyph.
    EXPECT_EQ(px.at(160, 240 - 100 + 11)[2], 128);
}

TEST_F(RenderGl, PicturesOfAMeteorFlightAndTheGameOverSheet) {
    CCore* core = keep((new CCore())->init());
    core->initParam();
    refill(core);
    CMeteos* field = keep((new CMeteos())->init(core));
    field->initParam();
    // Sixty ticks at t/30 seconds give two seconds of play, enough for several launches to be in
    // flight when the frame is drawn.
    for (int t = 0; t < 60; ++t) {
        ios::runTimersUntil(t / 30.0);
        core->calc();
        field->calc();
    }
    camera(6);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    core->draw();
    field->draw();
    core->drawStars(1);
    const gametest::Pixels flight = gametest::readBack("meteor_flight");
    int lit = 0;
    // A pixel counts as lit when its summed RGB exceeds 60.
    for (size_t i = 0; i < flight.rgba.size(); i += 4) lit += flight.rgba[i] + flight.rgba[i + 1] + flight.rgba[i + 2] > 60;
    EXPECT_GT(lit, 5000);
    SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());

    CFont* f = keep((new CFont())->init());
    // The sheet draws its text through the global font, which is cleared again once drawing is
    // done.
    font = f;
    CGameover* sheet = keep((new CGameover())->init());
    sheet->initParam();
    sheet->activate(CGameover::kSlideIn);
    sheet->setScore(1230, 500, 100);
    // Steps run until the sheet reports kDone, capped at 400. Alpha is then forced to 1 so the
    // picture is fully opaque.
    for (int t = 0; t < 400 && sheet->step() != CGameover::kDone; ++t) sheet->calc();
    sheet->alpha = 1;
    ortho();
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
    // The typed letters scramble for their first eight drawn frames.
    for (int frame = 0; frame < 9; ++frame) sheet->draw({{0, 0}, {320, 480}});
    font = nullptr;
    const gametest::Pixels sheetPx = gametest::readBack("gameover_sheet");
    // The typed lines sit in the sheet's centre column: some white glyph ink there.
    int ink = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 80; x < 240; ++x) {
            const unsigned char* c = sheetPx.at(x, y);
            ink += c[0] > 200 && c[1] > 200 && c[2] > 200;
        }
    EXPECT_GT(ink, 300);
    SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
}

}  // namespace
