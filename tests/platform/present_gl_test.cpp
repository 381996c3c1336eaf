// The presented picture, read back from the window: margins, orientation,
// filtering, borders and overlays.
#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/platform.h"
#include "render_gl_fixture.h"

namespace {

using plat::Orient;
using rendertest::Picture;
using rendertest::Platform;

// Exact channel matches on an RGBA pixel pointer; alpha is ignored.
bool isBlack(const unsigned char* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }
bool isWhite(const unsigned char* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }

// Only the window size is set; every other setting keeps its default.
ov::Config windowOf(int w, int h) {
    ov::Config cfg;
    cfg.display.custom_width = w;
    cfg.display.custom_height = h;
    return cfg;
}

// Reads the window back right after present and saves the picture under the given name, so every
// check runs on exactly what present drew.
Picture presentAndRead(const std::string& name) {
    plat::present();
    Picture p = rendertest::readWindow();
    rendertest::savePicture(name, p);
    return p;
}

// The 320 by 480 device is shown turned, 480 wide by 320 high. 640 / 320 = 2 fits it to 960 by
// 640, leaving 20 black columns on each side. Every seventh row is sampled.
TEST(PresentGl, BlackMarginsStayBlack) {
    Platform p(windowOf(1000, 640));
    ASSERT_TRUE(p.ok());
    rendertest::fillDevice(0, 0, 320, 480, 1, 1, 1);
    const Picture pic = presentAndRead("present_black_margins");
    ASSERT_EQ(pic.w, 1000);
    int wrongMargin = 0, wrongPicture = 0;
    for (int y = 0; y < pic.h; y += 7) {
        for (int x = 0; x < pic.w; ++x) {
            const bool margin = x < 20 || x >= 980;
            if (margin && !isBlack(pic.at(x, y))) ++wrongMargin;
            if (!margin && !isWhite(pic.at(x, y))) ++wrongPicture;
        }
    }
    EXPECT_EQ(wrongMargin, 0);
    EXPECT_EQ(wrongPicture, 0);
    // present leaves the window's framebuffer bound and the GL state clean.
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(PresentGl, IntegerScalingOfTheOriginalRender) {
    ov::Config cfg = windowOf(1000, 670);
    cfg.display.render = "original";
    cfg.display.integer_scaling = true;
    Platform p(cfg);
    ASSERT_TRUE(p.ok());
    rendertest::fillDevice(0, 0, 320, 480, 1, 1, 1);
    const Picture pic = presentAndRead("present_integer_scaling");
    // s = floor(min(2.08, 2.09)) = 2: rect (20, 15, 960, 640)
    EXPECT_TRUE(isBlack(pic.at(19, 300)));
    EXPECT_TRUE(isWhite(pic.at(20, 300)));
    EXPECT_TRUE(isWhite(pic.at(979, 300)));
    EXPECT_TRUE(isBlack(pic.at(980, 300)));
    EXPECT_TRUE(isBlack(pic.at(500, 14)));
    EXPECT_TRUE(isWhite(pic.at(500, 15)));
    EXPECT_TRUE(isWhite(pic.at(500, 654)));
    EXPECT_TRUE(isBlack(pic.at(500, 655)));
}

// The game frame has a red device top-left quarter and a touch marker near the
// device's bottom-right corner; each orientation must show both in the corner
// the phone turned them to.
struct OrientCase {
    Orient o;
    const char* name;
    int redQx, redQy;     // window quadrant (0 left/top, 1 right/bottom) of the red quarter
    int markQx, markQy;   // quadrant of the marker
};

// gtest calls PrintTo to show a case in failure messages, so it prints the orientation name.
void PrintTo(const OrientCase& c, std::ostream* os) { *os << c.name; }

class PresentOrientGl : public ::testing::TestWithParam<OrientCase> {};

// The red fill covers device x 0 to 160 and y 0 to 240. The marker at 290, 450 sits in the
// opposite quarter, so the two always land in different window quadrants.
TEST_P(PresentOrientGl, PictureAndTouchMarkerTurnTogether) {
    const OrientCase& c = GetParam();
    Platform p(windowOf(600, 600));
    ASSERT_TRUE(p.ok());
    plat::setDisplayOrientation(c.o);
    rendertest::fillDevice(0, 0, 320, 480, 0, 0, 0);
    rendertest::fillDevice(0, 0, 160, 240, 1, 0, 0);
    plat::setTouchOverlay({{290.0f, 450.0f}});
    const Picture pic = presentAndRead(std::string("present_orient_") + c.name);
    plat::setTouchOverlay({});

    const plat::Viewrect r = plat::contentRect();
    ASSERT_GT(r.w, 0);
    // Quadrant centres of the content rectangle: only the expected one is red.
    for (int qy = 0; qy < 2; ++qy) {
        for (int qx = 0; qx < 2; ++qx) {
            // The sample points sit at a quarter and three quarters of the content rectangle's
            // width and height, the centres of its four quadrants.
            const int x = static_cast<int>(r.x + r.w * (0.25f + 0.5f * qx));
            const int y = static_cast<int>(r.y + r.h * (0.25f + 0.5f * qy));
            const unsigned char* px = pic.at(x, y);
            const bool red = px[0] == 255 && px[1] == 0 && px[2] == 0;
            EXPECT_EQ(red, qx == c.redQx && qy == c.redQy) << c.name << " quadrant " << qx << "," << qy;
        }
    }
    // The marker's pink pixels all lie in the expected quadrant, around the
    // point where the device position is shown.
    int n = 0;
    double sx = 0, sy = 0;
    for (int y = 0; y < pic.h; ++y) {
        for (int x = 0; x < pic.w; ++x) {
            const unsigned char* px = pic.at(x, y);
            // A pixel counts as pink when it is strongly red, has some blue and has less green
            // than red. Neither the red fill (blue 0) nor black passes.
            if (px[0] > 100 && px[2] > 60 && px[1] < px[0]) {
                ++n;
                sx += x;
                sy += y;
                // ASSERT stops the test at the first pink pixel outside the expected quadrant.
                const int qx = x >= r.x + r.w / 2 ? 1 : 0, qy = y >= r.y + r.h / 2 ? 1 : 0;
                ASSERT_EQ(qx, c.markQx) << c.name << " pixel " << x << "," << y;
                ASSERT_EQ(qy, c.markQy) << c.name << " pixel " << x << "," << y;
            }
        }
    }
    // More than 20 pixels makes the centroid one of a drawn marker, not of a stray pixel.
    ASSERT_GT(n, 20);
    float ex = 0, ey = 0;
    // The centroid of the pink pixels must lie within 2 pixels of where this orientation places
    // the device point in the window.
    plat::deviceToWindowIn(r, c.o, 290.0f, 450.0f, ex, ey);
    EXPECT_NEAR(sx / n, ex, 2.0) << c.name;
    EXPECT_NEAR(sy / n, ey, 2.0) << c.name;
    // The mouse maps back onto the marker's device point.
    float dx = 0, dy = 0;
    ASSERT_TRUE(plat::windowToDevice(ex, ey, dx, dy));
    EXPECT_NEAR(dx, 290.0f, 0.01f);
    EXPECT_NEAR(dy, 450.0f, 0.01f);
}

// The lambda names each instance after its orientation.
INSTANTIATE_TEST_SUITE_P(Orientations, PresentOrientGl,
                         ::testing::Values(OrientCase{Orient::Portrait, "portrait", 0, 0, 1, 1},
                                           OrientCase{Orient::Landscape, "landscape", 0, 1, 1, 0},
                                           OrientCase{Orient::Flipped, "flipped", 1, 0, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Scale 1.5 of a hard black/white edge: nearest keeps it hard, linear blends it.
int blendedPixelsOnEdgeRow(const char* filter) {
    // Portrait at 480 by 720 scales the 320 by 480 device by exactly 1.5. The device edge at x 160
    // lands on window x 240, and row 360 is the vertical middle.
    ov::Config cfg = windowOf(480, 720);
    cfg.game.orientation = "portrait";
    cfg.display.render = "original";
    cfg.display.filter = filter;
    Platform p(cfg);
    EXPECT_TRUE(p.ok());
    // Returning -1 makes both callers' checks fail when the platform does not start.
    if (!p.ok()) return -1;
    rendertest::fillDevice(0, 0, 320, 480, 0, 0, 0);
    rendertest::fillDevice(160, 0, 320, 480, 1, 1, 1);
    const Picture pic = presentAndRead(std::string("present_filter_") + filter);
    int blended = 0;
    // The 20 pixels around x 240 are checked for a red value strictly between near-black and
    // near-white.
    for (int x = 230; x < 250; ++x) {
        const int v = pic.at(x, 360)[0];
        if (v > 10 && v < 245) ++blended;
    }
    EXPECT_TRUE(isBlack(pic.at(200, 360)));
    EXPECT_TRUE(isWhite(pic.at(280, 360)));
    return blended;
}

TEST(PresentGl, NearestAndLinearFilteringDifferAtAnEdge) {
    EXPECT_EQ(blendedPixelsOnEdgeRow("nearest"), 0);
    EXPECT_GE(blendedPixelsOnEdgeRow("linear"), 1);
}

// Scans the first and last marginW columns and counts each mirrored pair of pixels once if either
// side is lit.
int nonBlackMarginPixels(const Picture& pic, int marginW) {
    int n = 0;
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < marginW; ++x)
            if (!isBlack(pic.at(x, y)) || !isBlack(pic.at(pic.w - 1 - x, y))) ++n;
    return n;
}

// The layout matches the black-margins test. Stars must light more than 5 margin pixels and leave
// every sampled picture pixel white.
TEST(PresentGl, StarsDecorateOnlyTheMargins) {
    ov::Config cfg = windowOf(1000, 640);
    cfg.display.borders = "stars";
    Platform p(cfg);
    ASSERT_TRUE(p.ok());
    rendertest::fillDevice(0, 0, 320, 480, 1, 1, 1);
    const Picture pic = presentAndRead("present_stars");
    EXPECT_GT(nonBlackMarginPixels(pic, 20), 5);
    for (int y = 0; y < 640; y += 5)
        for (int x = 20; x < 980; x += 5) ASSERT_TRUE(isWhite(pic.at(x, y))) << x << "," << y;
}

// The test expects the default window to leave no margin. OR-ing the three colour channels gives
// zero only for black, so any lit pixel means stars were drawn.
TEST(PresentGl, StarsAreNotDrawnWithoutAMargin) {
    ov::Config cfg;
    cfg.display.borders = "stars";
    Platform p(cfg);
    ASSERT_TRUE(p.ok());
    rendertest::fillDevice(0, 0, 320, 480, 0, 0, 0);
    const Picture pic = presentAndRead("present_stars_no_margin");
    int lit = 0;
    for (size_t i = 0; i < pic.rgba.size(); i += 4) lit += pic.rgba[i] | pic.rgba[i + 1] | pic.rgba[i + 2];
    EXPECT_EQ(lit, 0);
}

// Inside the picture, green is 0.8 * 255 = 204. In the margin it must stay above 20 and above red,
// but below 204.
TEST(PresentGl, BlurFillsTheMarginsWithTheFramesColour) {
    ov::Config cfg = windowOf(1000, 640);
    cfg.display.borders = "blur";
    Platform p(cfg);
    ASSERT_TRUE(p.ok());
    rendertest::fillDevice(0, 0, 320, 480, 0.2f, 0.8f, 0.4f);
    const Picture pic = presentAndRead("present_blur");
    // Margins take the picture's hue (green strongest), dimmer than the picture.
    const unsigned char* m = pic.at(10, 320);
    EXPECT_GT(m[1], 20);
    EXPECT_GT(m[1], m[0]);
    EXPECT_LT(m[1], 204);
    const unsigned char* inside = pic.at(500, 320);
    EXPECT_EQ(inside[1], 204);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(PresentGl, FrameCounterAppearsTopLeftOnlyWhenOn) {
    for (bool on : {false, true}) {
        ov::Config cfg;
        cfg.display.show_fps = on;
        Platform p(cfg);
        ASSERT_TRUE(p.ok());
        rendertest::fillDevice(0, 0, 320, 480, 0, 0, 0);
        const Picture pic = presentAndRead(on ? "present_fps_on" : "present_fps_off");
        // Counts bright pixels in the top-left 40 by 40 square that are greener than red. The
        // black frame contributes none, so with the counter off the count must be zero.
        int green = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (pic.at(x, y)[1] > 150 && pic.at(x, y)[0] < pic.at(x, y)[1]) ++green;
        if (on)
            EXPECT_GT(green, 10);
        else
            EXPECT_EQ(green, 0);
    }
}

}  // namespace
