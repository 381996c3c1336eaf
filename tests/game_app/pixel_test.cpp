// The real game's frames in a real window: the HUD's score digits in their
// cells at screen rotation 90, the ball at the centre, and pictures of the
// title, of play with meteors and of the game-over sheet for a person to look at.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstring>

#include "game/app/orvanta.h"
#include "game/app/orvanta_game.h"
#include "game/core.h"
#include "game/gameover.h"
#include "game/title.h"
#include "host_harness.h"
#include "ios/data_window.h"
#include "platform/platform.h"
#include "support/config.h"
#include "support/fileio.h"

namespace {

struct Frame {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    // The pixel at device point (x, y), y down.
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

Frame grab() {
    Frame f;
    plat::readFrame(f.rgba, f.w, f.h, true);
    return f;
}

void savePicture(const std::string& name, const Frame& f) {
    const std::string dir = ovtest::buildDir() + "test-pictures/";
    ov::makeDirs(dir);
    stbi_write_png((dir + name + ".png").c_str(), f.w, f.h, 4, f.rgba.data(), f.w * 4);
}

// The colour of cell k in the fixture font whose cells name themselves.
void cellColour(int k, unsigned char out[3]) {
    out[0] = static_cast<unsigned char>(7 * k);
    out[1] = static_cast<unsigned char>(255 - 7 * k);
    out[2] = 128;
}

TEST(GamePixels, ScoreDigitsSitInTheirCellsAtRotation90AndTheBallAtTheCentre) {
    apptest::VirtualHost vh;
    ov::Config cfg = apptest::quickRunConfig(777);
    cfg.game.override_dir = ovtest::fixtureDir() + "game_standin/fontcells";
    ASSERT_TRUE(cfg.save(vh.configPath()));
    apptest::putAssetsFrom(apptest::goldenApp(), vh.assetsDir());
    vh.seams.makeGame = host::makeOrvantaGame;

    plat::Hotkeys up;
    up.tilt = +1;  // one step from the landscape hold: the upright phone
    vh.script = {{0.5, {{0, 0, 60, 240}}}, {0.6, {{3, 0, 60, 240}}}, {1.0, {}, up}};
    bool savedTitle = false, savedPlay = false, savedOver = false, checked = false, prepared = false;
    double overAt = -1;
    vh.seams.quitAt = 90;
    vh.seams.afterPass = [&](double game, host::HostGame* g) {
        orvanta* app = host::orvantaDelegate(g);
        if (!app) return;
        if (!savedTitle && game > 0.3) {
            savePicture("game_title", grab());
            savedTitle = true;
        }
        if (!prepared && game > 4.0 && app->scrnRot == 90 && app->scrnAngle == 1.5707964f) {
            // Known digits, white colours and a 22-point square per digit.
            app->core->setScore(98765, true);  // the game never shows more than 5 places
            auto* colours = static_cast<uint8_t*>(OVDATA(0x1F8A8));
            std::memset(colours, 255, 16);
            auto* quad = static_cast<float*>(OVDATA(0x1F8B8));
            const float q[12] = {-11, -11, 0, 11, -11, 0, -11, 11, 0, 11, 11, 0};
            std::memcpy(quad, q, sizeof q);
            prepared = true;
            return;
        }
        if (prepared && !checked) {
            const Frame f = grab();
            savePicture("game_score_rotation90", f);
            const char* digits = "98765";
            for (int i = 0; i < 5; ++i) {
                unsigned char want[3];
                cellColour(26 + (digits[i] - '0'), want);
                const unsigned char* p = f.at(11 + 22 * i, 11);
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(p[c], want[c], 3) << "place " << i << " channel " << c;
            }
            const unsigned char* centre = f.at(160, 240);
            EXPECT_GT(centre[0] + centre[1] + centre[2], 30) << "no ball at the centre";
            checked = true;
        }
        if (!savedPlay && game > 9.0) {
            savePicture("game_play_meteors", grab());
            savedPlay = true;
        }
        if (app->gameover->step() == 4 && overAt < 0) overAt = game;
        if (overAt >= 0 && !savedOver && game > overAt + 0.5) {
            savePicture("game_over_sheet", grab());
            savedOver = true;
            vh.quitNow = true;
        }
    };
    ASSERT_EQ(vh.run({"--config", vh.configPath()}), 0);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(savedTitle);
    EXPECT_TRUE(savedPlay);
    EXPECT_TRUE(savedOver);
}

}  // namespace
