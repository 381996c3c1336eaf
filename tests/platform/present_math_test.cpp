// The content rectangle and the mapping between window positions and device points.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/present_math.h"

namespace {

using plat::Orient;
using plat::Viewrect;

// Each case fits a 960 x 640 frame into the window at one scale, centred with equal margins. With
// a 1100 x 700 window the scale is min(1100/960, 700/640) = 1.09375, which gives 1050 x 700 at x =
// 25. Integer scaling floors that to 1, which gives 960 x 640 at (70, 30). A scale below 1 stays
// fractional: 240 x 160 is 0.25.
TEST(PresentContentRect, Table) {
    struct Case {
        const char* name;
        int pw, ph;
        Orient o;
        bool integer;
        Viewrect r;
    } cases[] = {
        {"default window fills", 960, 640, Orient::Landscape, false, {0, 0, 960, 640}},
        {"wider window: side margins", 1000, 640, Orient::Landscape, false, {20, 0, 960, 640}},
        {"taller window: top and bottom margins", 960, 700, Orient::Landscape, false, {0, 30, 960, 640}},
        {"integer scaling rounds down", 1100, 700, Orient::Landscape, true, {70, 30, 960, 640}},
        {"without integer scaling it fills the height", 1100, 700, Orient::Landscape, false,
         {25, 0, 1050, 700}},
        {"integer scaling below 1 keeps the fraction", 240, 160, Orient::Landscape, true,
         {0, 0, 240, 160}},
        {"portrait", 1000, 960, Orient::Portrait, false, {180, 0, 640, 960}},
        {"flipped has the landscape frame", 1000, 640, Orient::Flipped, false, {20, 0, 960, 640}},
        {"minimised window is empty", 0, 0, Orient::Landscape, false, {0, 0, 0, 0}},
        {"zero height is empty", 960, 0, Orient::Landscape, false, {0, 0, 0, 0}},
    };
    // The case name goes into each failure message, so a broken row can be identified.
    for (const auto& c : cases) {
        const Viewrect r = plat::computeContentRect(c.pw, c.ph, c.o, c.integer);
        EXPECT_FLOAT_EQ(r.x, c.r.x) << c.name;
        EXPECT_FLOAT_EQ(r.y, c.r.y) << c.name;
        EXPECT_FLOAT_EQ(r.w, c.r.w) << c.name;
        EXPECT_FLOAT_EQ(r.h, c.r.h) << c.name;
    }
}

// Where the device point (0, 0) and the device corners appear in the frame.
TEST(PresentOrientation, DeviceOriginCorner) {
    struct Case {
        Orient o;
        float X, Y;  // screen-frame position of device (0, 0)
    } cases[] = {
        {Orient::Portrait, 0, 0},      // top left
        {Orient::Landscape, 0, 320},   // bottom left
        {Orient::Flipped, 480, 0},     // top right
    };
    for (const auto& c : cases) {
        float X = -1, Y = -1;
        // X and Y start at -1, so a call that never writes them cannot pass for the portrait case
        // at (0, 0).
        plat::deviceToScreenPoint(c.o, 0, 0, X, Y);
        EXPECT_FLOAT_EQ(X, c.X) << int(c.o);
        EXPECT_FLOAT_EQ(Y, c.Y) << int(c.o);
    }
}

// Every orientation is tried with offset, portrait-shaped and fractional rectangles, and the
// points include the corners 319 and 479. So the clamping in windowToDeviceIn must leave in-range
// points alone.
TEST(PresentOrientation, WindowToDeviceRoundTrips) {
    const Viewrect rects[] = {{20, 0, 960, 640}, {0, 30, 960, 640}, {180, 0, 640, 960}, {3.5f, 7.25f, 733, 511}};
    const float points[][2] = {{0, 0}, {319, 0}, {0, 479}, {319, 479}, {160, 240}, {12.5f, 301.75f}};
    for (Orient o : {Orient::Portrait, Orient::Landscape, Orient::Flipped}) {
        for (const Viewrect& r : rects) {
            for (const auto& p : points) {
                float wx = 0, wy = 0, dx = -1, dy = -1;
                plat::deviceToWindowIn(r, o, p[0], p[1], wx, wy);
                // A density of 1 keeps window positions and pixels the same, so the two mappings
                // should be exact inverses.
                ASSERT_TRUE(plat::windowToDeviceIn(r, 1.0f, o, wx, wy, dx, dy));
                EXPECT_NEAR(dx, p[0], 1e-3) << int(o) << " " << p[0] << "," << p[1];
                EXPECT_NEAR(dy, p[1], 1e-3) << int(o) << " " << p[0] << "," << p[1];
            }
        }
    }
}

TEST(PresentOrientation, WindowToDeviceClampsAndUsesDensity) {
    const Viewrect r{20, 0, 960, 640};  // landscape in a 1000 x 640 window
    float dx = -1, dy = -1;
    // Left of the picture: device y 0 in landscape (screen x runs along device y).
    ASSERT_TRUE(plat::windowToDeviceIn(r, 1.0f, Orient::Landscape, 5, 320, dx, dy));
    EXPECT_FLOAT_EQ(dy, 0);
    // Window y 320 is the middle of the 640-high picture, so it maps to half of device x's 320
    // range.
    EXPECT_FLOAT_EQ(dx, 160);
    // Far past every edge: 319 and 479, never beyond.
    ASSERT_TRUE(plat::windowToDeviceIn(r, 1.0f, Orient::Portrait, 5000, 5000, dx, dy));
    // Clamping holds whichever orientation maps the axes.
    EXPECT_FLOAT_EQ(dx, 319);
    EXPECT_FLOAT_EQ(dy, 479);
    ASSERT_TRUE(plat::windowToDeviceIn(r, 1.0f, Orient::Portrait, -5000, -5000, dx, dy));
    EXPECT_FLOAT_EQ(dx, 0);
    EXPECT_FLOAT_EQ(dy, 0);
    // A 2x density window reports half the pixel position.
    ASSERT_TRUE(plat::windowToDeviceIn(r, 2.0f, Orient::Landscape, 250, 160, dx, dy));
    // At density 2 the window position (250, 160) becomes the pixel (500, 320). Device y is then
    // 480 / 480 * 480 = 240.
    EXPECT_FLOAT_EQ(dy, (500.0f - 20.0f) / 960.0f * 480.0f);
    // Device x runs against screen y here: 320 pixels down is halfway, so 320 - 160 = 160.
    EXPECT_FLOAT_EQ(dx, 320.0f - 320.0f / 640.0f * 320.0f);
}

TEST(PresentOrientation, EmptyRectangleReportsNoPoint) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each rectangle has a zero, negative, NaN or infinite width or height, with any origin.
    const Viewrect bad[] = {{0, 0, 0, 0}, {480, 320, 0, 640}, {0, 0, 960, 0}, {0, 0, -5, 640},
                            {0, 0, nan, 640}, {0, 0, std::numeric_limits<float>::infinity(), 640}};
    for (const Viewrect& r : bad) {
        // The 123 and 456 sentinels prove that a false return leaves the outputs unwritten.
        float dx = 123, dy = 456;
        EXPECT_FALSE(plat::windowToDeviceIn(r, 1.0f, Orient::Landscape, 10, 10, dx, dy));
        EXPECT_EQ(dx, 123);
        EXPECT_EQ(dy, 456);
    }
    // The minimised window's rectangle is exactly such an empty one.
    float dx = 0, dy = 0;
    // A 0 x 0 window yields {0, 0, 0, 0}.
    EXPECT_FALSE(plat::windowToDeviceIn(plat::computeContentRect(0, 0, Orient::Landscape, false), 1.0f,
                                        Orient::Landscape, 10, 10, dx, dy));
    // A NaN position never becomes a touch either.
    EXPECT_FALSE(plat::windowToDeviceIn({0, 0, 960, 640}, 1.0f, Orient::Landscape, nan, 10, dx, dy));
}

}  // namespace
