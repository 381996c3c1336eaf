// The eight tabs and the gallery in a real window: a screenshot of each under the build
// folder's test-pictures, a few pixel checks, and the gallery's exit codes.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include "Gallery.h"
#include "page_driver.h"
#include "png_write.h"
#include "support/fileio.h"
#include "support/paths.h"
#include "ui/Background.h"
#include "ui/Theme.h"

namespace {

// Pixels brighter than the dark ground in a canvas rectangle (a top-down RGBA picture of the canvas).
int brightIn(const oui::Image& img, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h && y < img.h; ++y)
        for (int x = x0; x < x0 + w && x < img.w; ++x) {
            const uint8_t* p = &img.pixels[(size_t(y) * img.w + x) * 4];
            n += p[0] + p[1] + p[2] > 360;
        }
    return n;
}

class PagesWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD | SDL_INIT_EVENTS)) GTEST_SKIP() << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }
};

}  // namespace

TEST_F(PagesWindow, EachTabInTheGameLook) {
    {
        pagetest::PageDriver d;
        oui::gfx() = oui::Gfx{};  // the real renderer in a window
        if (!oui::gfx().init("pages", 960, 640, false)) GTEST_SKIP() << "no GL window here";
        ol::App& app = *d.app;
        const std::string assets = ovtest::fixtureDir() + "game_standin/plausible/orvanta.app/";
        oui::theme() = oui::Theme{};
        oui::theme().load(assets, ovtest::sourceDir() + "res/fonts/");
        oui::theme().fallback = !oui::theme().real;
        app.cfg->enhancements.photosensitivity_notice_shown = true;
        app.mode = 1;
        app.assetsComplete = true;
        app.save.valid = true;
        const int scores[5] = {9120, 4400, 1800, 620, 0};
        for (int i = 0; i < 5; ++i) app.save.highScores[i] = scores[i];
        app.save.lastScore = 1800;
        static const char* names[8] = {"play", "display", "audio", "controls", "game", "shortcuts", "data", "about"};
        for (int tab = 0; tab < 8; ++tab) {
            oui::Image shot;
            for (int f = 0; f < 3; ++f) {
                oui::input().beginFrame();
                SDL_Event e;
                while (SDL_PollEvent(&e)) oui::input().handle(e);
                oui::input().endFrame(d.time);
                app.now = d.time;
                app.tab = tab;
                oui::gfx().begin();
                oui::ui().beginFrame(d.time);
                app.header();
                app.mainFrame();
                oui::ui().endFrame();
                if (f == 2) {
                    ASSERT_TRUE(oui::gfx().readCanvas(shot, 960, 640));
                }
                oui::gfx().present();
                d.time += 1.0 / 60;
            }
            EXPECT_TRUE(uipictures::writePng(uipictures::picturesDir() + "tab-" + std::to_string(tab) + "-" + names[tab] + ".png",
                                        shot));
            // Text in the page rectangle, and the tab bar lit.
            EXPECT_GT(brightIn(shot, 52, 148, 856, 380), 300) << names[tab];
            EXPECT_GT(brightIn(shot, 40, 92, 880, 36), 50) << names[tab];
        }
        EXPECT_FALSE(d.configExists());  // drawing the tabs changes nothing
    }
    oui::background().shutdown();
    oui::gfx().shutdown();
}

TEST_F(PagesWindow, GalleryRunsDrawsAndNeverWritesTheConfiguration) {
    ovtest::TempDir data;
    static std::string dir;
    dir = data.path();
    ov::paths_seam::resetForTests();
    ov::paths_seam::setPrefPathQuery([] { return ov::paths_seam::Answer{true, dir}; });
    ov::Config::get() = ov::Config{};
    // The game look from the playable stand-in copy, and the fonts where the gallery looks for
    // them: beside the program.
    ov::Config::get().game.assets_dir = ovtest::fixtureDir() + "game_standin/plausible/orvanta.app";
    const std::string fonts = ov::Paths::exeDir() + "fonts/";
    ov::makeDirs(fonts);
    for (const char* f : {"PoiretOne-Regular.ttf", "JosefinSans-Light.ttf"})
        if (!ov::fileExists(fonts + f))
            ovtest::writeBytes(fonts + f, ovtest::readBytes(ovtest::sourceDir() + "res/fonts/" + f));
    oui::gfx() = oui::Gfx{};
    oui::theme() = oui::Theme{};
    oui::ui() = oui::UI{};
    oui::input() = oui::Input{};
    oui::Image shot;
    bool gameLook = false;
    const int code = ol::runGalleryWith(ol::Options{}, [&](int frame) {
        if (frame == 3) {
            oui::gfx().readCanvas(shot, 960, 640);
            gameLook = oui::theme().real && !oui::theme().fallback;
        }
        return frame < 3;
    });
    ov::paths_seam::setPrefPathQuery(nullptr);
    ov::paths_seam::resetForTests();
    if (code == 1) GTEST_SKIP() << "no GL window here";
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(ov::fileExists(data.path() + "config.json"));
    ASSERT_EQ(shot.w, 960);
    EXPECT_TRUE(gameLook);
    EXPECT_TRUE(uipictures::writePng(uipictures::picturesDir() + "gallery.png", shot));
    EXPECT_GT(brightIn(shot, 52, 178, 540, 290), 500);   // the rows
    EXPECT_GT(brightIn(shot, 616, 178, 292, 130), 100);  // the list
    EXPECT_EQ(oui::gfx().window, nullptr);               // shut down
}

TEST(GalleryExit, NoWindowIsExitCodeOne) {
    // A video driver that does not exist: no window can be made, and nothing else is started.
    const char* old = SDL_GetHint(SDL_HINT_VIDEO_DRIVER);
    const std::string saved = old ? old : "";
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "no-such-driver");
    oui::gfx() = oui::Gfx{};
    EXPECT_EQ(ol::runGalleryWith(ol::Options{}, [](int) { return false; }), 1);
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, saved.empty() ? nullptr : saved.c_str());
    SDL_Quit();
}
