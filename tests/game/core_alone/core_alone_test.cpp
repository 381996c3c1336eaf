// The core as the launcher links it: ov_game_core alone, with no app delegate,
// so sfx, bgm and font stay null. A use of anything from the rest of the game
// would fail to link here.
#include <gtest/gtest.h>

#include <cmath>

#include "game/core.h"
#include "game/game_globals.h"
#include "game/vecmtx.h"
#include "ios/apple_random.h"
#include "ios/data_window.h"
#include "testkit.h"

namespace {

TEST(CoreAlone, RunsWithoutADelegateOrSounds) {
    EXPECT_EQ(sfx, nullptr);
    EXPECT_EQ(bgm, nullptr);
    EXPECT_EQ(font, nullptr);
    ios::setAssetsDir(ovtest::fixtureDir() + "game_standin/plausible/orvanta.app/");
    apple_srandom(7);
    auto* core = new CCore();
    for (auto& r : core->ripples) r = (new CRipple())->init();
    core->initParam();
    core->setStat(1);
    core->setLife(50);
    core->setTouch(0);
    core->setAxis({0, 1, 0.2f});
    core->setRot(0, 2, 1);
    for (int i = 0; i < 600; ++i) core->calc();
    EXPECT_EQ(core->stat(), 1u);
    EXPECT_FLOAT_EQ(core->spinSpeed(0), 2.0f);
    EXPECT_EQ(core->texture(CCore::kMaterial), nullptr) << "no init: no pictures";
    float view[16];
    const float eye[3] = {0, 0, 5}, up[3] = {0, 1, 0}, target[3] = {0, 0, 0};
    MTXLookAt(view, eye, up, target);
    EXPECT_FLOAT_EQ(view[14], -5.0f);
    core->release();
}

}  // namespace
