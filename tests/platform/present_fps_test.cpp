// The frame counter's rate and digits, and the star border's fixed sky.
#include <gtest/gtest.h>

#include "platform/fps_counter.h"
#include "platform/present_draw.h"

namespace {

TEST(PresentFps, UpdatesEveryHalfSecondAtMost) {
    plat::FpsCounter c;
    // 60 presents a second for 1.2 s: the value changes only at 0.5 s steps.
    int shownAt[3] = {-1, -1, -1};
    for (int i = 0; i <= 72; ++i) {
        const double now = 100.0 + i / 60.0;
        const int v = c.tick(now);
        if (i == 29) shownAt[0] = v;  // 0.483 s: nothing measured yet
        if (i == 30) shownAt[1] = v;  // 0.5 s: first update
        if (i == 59) shownAt[2] = v;  // 0.983 s: still the first value
    }
    EXPECT_EQ(shownAt[0], 0);
    EXPECT_EQ(shownAt[1], 62);  // 31 presents counted over 0.5 s (the first sets t0)
    EXPECT_EQ(shownAt[2], 62);
    EXPECT_EQ(c.shown(), 60);
}

TEST(PresentFps, TextCapsAt9999) {
    EXPECT_EQ(plat::fpsText(0), "0");
    EXPECT_EQ(plat::fpsText(60), "60");
    EXPECT_EQ(plat::fpsText(9999), "9999");
    EXPECT_EQ(plat::fpsText(10000), "9999");
    EXPECT_EQ(plat::fpsText(2000000000), "9999");
    plat::FpsCounter c;
    c.tick(1.0);
    for (int i = 0; i < 20000; ++i) c.tick(1.0 + 0.5 * i / 19999.0);
    EXPECT_GT(c.shown(), 9999);
    EXPECT_EQ(plat::fpsText(c.shown()), "9999");
}

TEST(PresentFps, DigitGeometry) {
    EXPECT_EQ(plat::sevenSegment(8), 0x7Fu);
    EXPECT_EQ(plat::sevenSegment(1), 0x06u);
    EXPECT_EQ(plat::sevenSegment(0), 0x3Fu);
    // "18" in a 640-pixel window: w = max(10, 11.85) = 11.85, a = 5.93, stroke 1.5.
    const auto q = plat::fpsQuads("18", 640);
    ASSERT_EQ(q.size(), 1u + 2u + 7u);
    const float w = 640.0f / 54.0f, a = w * 0.5f, s = 1.5f, adv = a + 0.3f * w;
    EXPECT_FLOAT_EQ(q[0].x0, a - 2 * s);
    EXPECT_FLOAT_EQ(q[0].y0, a - 2 * s);
    EXPECT_FLOAT_EQ(q[0].x1, adv + a + a + 2 * s);
    EXPECT_FLOAT_EQ(q[0].y1, a + w + 2 * s);
    // The "1": both right sides of the first digit.
    EXPECT_FLOAT_EQ(q[1].x1, a + a);
    EXPECT_FLOAT_EQ(q[1].y0, a);
    EXPECT_FLOAT_EQ(q[1].y1, w);
    EXPECT_FLOAT_EQ(q[2].y0, w);
    EXPECT_FLOAT_EQ(q[2].y1, a + w);
    // A small window keeps the 10-pixel minimum height.
    const auto small = plat::fpsQuads("0", 200);
    EXPECT_FLOAT_EQ(small[0].y1, 5 + 10 + 2 * 1.5f);
}

TEST(PresentStars, FixedSky) {
    const auto stars = plat::buildBorderStars();
    ASSERT_EQ(stars.size(), 700u);
    // First draws of the generator from 8200: state' = state * 1664525 + 1013904223.
    uint32_t st = 8200;
    st = st * 1664525u + 1013904223u;
    EXPECT_FLOAT_EQ(stars[0].x, static_cast<float>(st >> 8) / 16777216.0f);
    st = st * 1664525u + 1013904223u;
    EXPECT_FLOAT_EQ(stars[0].y, static_cast<float>(st >> 8) / 16777216.0f);
    int counts[3] = {0, 0, 0};
    for (const auto& s : stars) {
        EXPECT_GE(s.x, 0.0f);
        EXPECT_LT(s.x, 1.0f);
        EXPECT_GE(s.brightness, 0.25f);
        EXPECT_LE(s.brightness, 1.0f);
        EXPECT_GE(s.speed, 0.4f);
        EXPECT_LE(s.speed, 1.8f);
        counts[s.size == 1.0f ? 0 : s.size == 1.6f ? 1 : 2]++;
    }
    // Mostly small stars, a few large ones.
    EXPECT_GT(counts[0], 500);
    EXPECT_GT(counts[2], 0);
    EXPECT_EQ(counts[0] + counts[1] + counts[2], 700);
    // The same sky every time.
    EXPECT_EQ(plat::buildBorderStars()[699].phase, stars[699].phase);
}

}  // namespace
