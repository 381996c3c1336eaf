// The animated background without a window: kick energy and its decay, a frozen update, the
// chick's hit box, the star field's extent, and the core scene refused without GL entry points.
#include <gtest/gtest.h>

#include "ui/Background.h"
#include "ui/Gfx.h"
#include "ui/Theme.h"

namespace {
// Hands back no function for any name, so the core scene finds no GL entry points and cannot
// start.
void* noEntryPoints(const char*) { return nullptr; }
}  // namespace

TEST(Background, KicksAreCappedAndDecay) {
    oui::Background b;
    // Two kicks of 3 would add to 6, yet the energy stays at 4: kicks only fill up to that cap.
    b.kick(3);
    b.kick(3);
    EXPECT_FLOAT_EQ(b.spinEnergy, 4.0f);
    // At 1/60 s per step, the decay takes the capped energy to zero within this run, while the
    // spin it gave has already turned the angle.
    for (int i = 0; i < 160; ++i) b.update(i / 60.0, 1.0 / 60, false);  // 2.67 s
    EXPECT_NEAR(b.spinEnergy, 0.0f, 1e-4);
    EXPECT_GT(b.spinAngle, 0.0f);
}

TEST(Background, FrozenOnlyFadesIn) {
    oui::Background b;
    b.fade = 0;
    b.spinEnergy = 2;
    // The third argument freezes the update: only the fade rises, and the energy and the angle
    // stay as they were.
    b.update(1, 0.1, true);
    EXPECT_GT(b.fade, 0.0f);
    EXPECT_FLOAT_EQ(b.spinEnergy, 2.0f);
    EXPECT_FLOAT_EQ(b.spinAngle, 0.0f);
}

TEST(Background, ChickHitBoxAndOneHitPerFlight) {
    // The global renderer and theme are reset to a headless 960 x 640 canvas, so chickAt and click
    // have a size to work from without a window.
    oui::gfx() = oui::Gfx{};
    oui::gfx().setHeadlessSize(960, 640);
    oui::theme() = oui::Theme{};
    // A click 33 units left of the chick's centre hits and one 34 units left misses, which pins
    // the hit box's half-width between the two.
    for (float dx : {33.0f, 34.0f}) {
        oui::Background b;
        b.flightStart = 0;
        b.flightDir = 1;
        b.flightY = 100;
        b.flightSpeed = 90;
        b.lastTime = 2;
        float cx, cy;
        b.chickAt(2, cx, cy);
        EXPECT_EQ(b.click(cx - dx, cy), dx < 34) << dx;
        if (dx < 34) {
            EXPECT_GT(b.rocketTime, 0.0f);
            EXPECT_EQ(b.feathers.size(), 6u);
            EXPECT_FALSE(b.click(cx, cy));  // already hit
        }
    }
    oui::Background idle;
    EXPECT_FALSE(idle.click(0, 0));  // no flight
}

TEST(Background, StarFieldAndSceneRefusedWithoutFramebuffers) {
    oui::Background::reseedForTests();
    // The empty lookup is set only around reset and cleared at once, so later scenes in the run
    // find their real entry points.
    scene::CoreScene::setLookupForTests(noEntryPoints);
    oui::Background b;
    b.reset(true);
    scene::CoreScene::setLookupForTests(nullptr);
    EXPECT_FALSE(b.useScene);
    // The attempt is recorded although the scene was refused, and shutdown clears that mark.
    EXPECT_TRUE(b.sceneStarted);
    ASSERT_EQ(b.stars.size(), 420u);
    int big = 0;
    for (const auto& s : b.stars) {
        EXPECT_GE(s.x, -700.0f);
        EXPECT_LT(s.x, 1660.0f);
        EXPECT_GE(s.y, -400.0f);
        EXPECT_LT(s.y, 1040.0f);
        if (s.big) {
            ++big;
            EXPECT_GE(s.size, 7.0f);
            EXPECT_LT(s.size, 13.0f);
        } else {
            EXPECT_LT(s.size, 2.2f);
        }
    }
    // Reseeding first makes the field the same each run, so the count of big stars is fixed.
    EXPECT_EQ(big, 17);
    b.shutdown();
    EXPECT_FALSE(b.sceneStarted);
}
