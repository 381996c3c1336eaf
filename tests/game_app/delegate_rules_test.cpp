// The app delegate's pure rules: tilt bands with their hysteresis, zoom
// clamps, the music layer by life, the blinking gauge segment and the HUD
// places per screen rotation.
#include <gtest/gtest.h>

#include <cmath>

#include "game/app/orvanta.h"
#include "game/texture2d.h"

namespace {

// A tilt reading whose angle below the x axis is `a` (radians), phone upright.
int32_t tilt(int32_t current, double a, float z = -0.3f) {
    return rotationForTilt(current, static_cast<float>(std::cos(-a)), static_cast<float>(std::sin(-a)), z);
}

TEST(DelegateRules, RotationBandsHoldWhereTheyOverlap) {
    struct Case {
        int32_t from;
        double a;
        int32_t to;
    } cases[] = {
        {0, 1.0, 0}, {0, 1.1, 90}, {90, 0.9, 90}, {90, 0.7, 0},     // the walk of the edge case
        {0, 2.3, 90}, {0, 2.4, 180}, {90, 2.3, 90}, {90, 2.4, 180},
        {180, 2.2, 180}, {180, 2.0, 90}, {180, 0.7, 0}, {180, 0.8, 90},
        {90, 0.06, 0}, {180, 1.5708, 90}, {0, 3.09, 180},            // the host's fake gravity
    };
    for (const Case& c : cases) EXPECT_EQ(tilt(c.from, c.a), c.to) << c.from << " at " << c.a;
}

TEST(DelegateRules, FlatPhoneOrUpwardTiltChangesNothing) {
    EXPECT_EQ(tilt(180, 0.1, 0.99f), 180);   // lying flat
    EXPECT_EQ(tilt(180, 0.1, -0.96f), 180);
    EXPECT_EQ(tilt(180, 0.1, 0.95f), 0);     // the band's edge counts
    EXPECT_EQ(rotationForTilt(180, 0.9f, 0.3f, 0), 180);  // angle above the axis
    EXPECT_EQ(rotationForTilt(90, NAN, NAN, 0), 90);
    EXPECT_EQ(rotationForTilt(45, 0.9f, -0.05f, 0), 45);  // unknown rotation: kept
}

TEST(DelegateRules, ZoomTargetStaysBetween10And20) {
    EXPECT_FLOAT_EQ(zoomTargetAfter(10, 12), 12);
    EXPECT_FLOAT_EQ(zoomTargetAfter(19, 30), 20);
    EXPECT_FLOAT_EQ(zoomTargetAfter(11, -30), 10);
    EXPECT_FLOAT_EQ(zoomTargetAfter(20, 6), 20);
}

TEST(DelegateRules, MusicLayerFollowsLife) {
    const std::pair<float, int32_t> cases[] = {{95, 6}, {90, 6}, {85, 5}, {70, 5}, {45, 4}, {40, 4}, {39.9f, 3}, {0, 3}};
    for (const auto& [life, layer] : cases) EXPECT_EQ(bgmLayerForLife(life, 4), layer) << life;
    EXPECT_EQ(bgmLayerForLife(-10, 5), 5);  // a negative life keeps the previous choice
}

TEST(DelegateRules, BlinkingSegmentWalksOutAndBack) {
    const std::pair<int32_t, int> cases[] = {{-1, -1}, {0, 0}, {4, 4}, {9, 9}, {10, 10}, {11, 9}, {20, 0}};
    for (const auto& [phase, seg] : cases) EXPECT_EQ(blinkingSegment(phase), seg) << phase;
}

// Translation of a HUD matrix and where it sends the unit x axis.
struct Placed {
    float x, y, ax, ay;
};
Placed placed(const float* m) { return {m[12], m[13], m[0], m[1]}; }

TEST(DelegateRules, ScreenRotationLaysTheHudAlongTheTopEdge) {
    struct Case {
        int32_t rot;
        Placed score0, score1, level1, gauge0, frame;
    } cases[] = {
        // Bar 160 wide: segment A = 16; frame 166 wide: half 83.
        {0, {-149, -229, 0, 1}, {-149, -207, 0, 1}, {-149, 229, 0, 1}, {-149, 188, 0, 1}, {-149, 113, 0, 1}},
        {90, {-149, 229, 1, 0}, {-127, 229, 1, 0}, {149, 229, 1, 0}, {108, 229, 1, 0}, {33, 229, 1, 0}},
        {180, {149, 229, 0, -1}, {149, 207, 0, -1}, {149, -229, 0, -1}, {149, -188, 0, -1}, {149, -113, 0, -1}},
    };
    Texture2D bar, frame;
    bar.contentSize = {160, 12};
    frame.contentSize = {166, 12};
    for (const Case& c : cases) {
        orvanta app;
        app.lifeBar = &bar;
        app.lifeFrame = &frame;
        app.scrnRot = c.rot;
        app.setScrnRot();
        const Placed got[5] = {placed(app.scoreMtx[0]), placed(app.scoreMtx[1]), placed(app.levelMtx[1]),
                               placed(app.gaugeMtx[0]), placed(app.gaugeFrameMtx)};
        const Placed want[5] = {c.score0, c.score1, c.level1, c.gauge0, c.frame};
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << c.rot << " item " << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << c.rot << " item " << i;
            EXPECT_NEAR(got[i].ax, want[i].ax, 1e-6) << c.rot << " item " << i;
            EXPECT_NEAR(got[i].ay, want[i].ay, 1e-6) << c.rot << " item " << i;
        }
        EXPECT_NEAR(placed(app.scoreMtx[9]).x, c.score0.x + 9 * (c.score1.x - c.score0.x), 1e-4);
        app.lifeBar = app.lifeFrame = nullptr;
    }
}

TEST(DelegateRules, GaugeWithoutItsPictureCollapsesOnTheBase) {
    orvanta app;
    app.scrnRot = 90;
    app.setScrnRot();
    EXPECT_FLOAT_EQ(app.gaugeMtx[9][12], 116);
    EXPECT_FLOAT_EQ(app.gaugeFrameMtx[12], 116);
}

}  // namespace

namespace {

TEST(DelegateRules, GaugeFollowsLifeInFifthsPerTick) {
    float a[10] = {};
    for (int t = 0; t < 5; ++t) stepGauge(a, 55);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(a[i], 1.0f) << i;
    EXPECT_FLOAT_EQ(a[5], 0.0f);
    // At life 45 segments 0 to 3 stay lit and segment 4 fades out over five ticks.
    const float fade[5] = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
    for (float want : fade) {
        stepGauge(a, 45);
        EXPECT_NEAR(a[4], want, 1e-6);
        EXPECT_FLOAT_EQ(a[3], 1.0f);
    }
    // A miss at life 0 takes life below zero: everything fades as for 0; NaN too.
    for (float life : {-10.0f, NAN}) {
        float b[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        stepGauge(b, life);
        for (float v : b) EXPECT_NEAR(v, 0.8f, 1e-6);
    }
    float c[10] = {};
    stepGauge(c, 1000);  // capped at ten segments
    for (float v : c) EXPECT_FLOAT_EQ(v, 0.2f);
}

}  // namespace
