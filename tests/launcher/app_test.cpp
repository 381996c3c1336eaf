// The application object in a real window: start-up, first frames, close request, window
// geometry saved on exit, an unusable config.json left alone; screenshots of the first page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <SDL3/SDL.h>

#include "App.h"
#include "import/import.h"
#include "import/import_internal.h"
#include "import/manifest.h"
#include "key_event.h"
#include "png_write.h"
#include "support/fileio.h"
#include "support/paths.h"
#include "testkit.h"
#include "ui/Input.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"

namespace {

std::string gData;

class AppRun : public ::testing::Test {
protected:
    ovtest::TempDir data;
    std::filesystem::path oldCwd;

    void SetUp() override {
        gData = data.path();
        ov::paths_seam::resetForTests();
        ov::paths_seam::setPrefPathQuery([] { return ov::paths_seam::Answer{true, gData}; });
        if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD | SDL_INIT_EVENTS)) GTEST_SKIP() << SDL_GetError();
        // The fonts are found through "res/fonts/" in the current folder.
        oldCwd = std::filesystem::current_path();
        std::filesystem::current_path(ov::fsPath(ovtest::sourceDir()));
        oui::gfx() = oui::Gfx{};
        oui::theme() = oui::Theme{};
        oui::ui() = oui::UI{};
        oui::input() = oui::Input{};
    }
    void TearDown() override {
        if (!oldCwd.empty()) std::filesystem::current_path(oldCwd);
        oui::theme() = oui::Theme{};
        SDL_Quit();
        ov::paths_seam::setPrefPathQuery(nullptr);
        ov::paths_seam::resetForTests();
    }
    // One frame with the assets folder at its default place in this data folder.
    static void runOneFrameOnDefaultAssets(ol::App& app) {
        const std::string configured = app.cfg->game.assets_dir;
        app.cfg->game.assets_dir.clear();
        app.afterFrame = [](ol::App& a) { a.quit = true; };
        EXPECT_EQ(app.run(ol::Options{}), 0);
        app.cfg->game.assets_dir = configured;
    }
    static void pushQuit() {
        SDL_Event e{};
        e.type = SDL_EVENT_QUIT;
        SDL_PushEvent(&e);
    }
};

}  // namespace

TEST_F(AppRun, StartsDrawsAndQuitsOnACloseRequest) {
    ol::App app;
    int frames = 0;
    oui::Image shot;
    app.beforePresent = [&](ol::App&) {
        if (frames == 1) oui::gfx().readCanvas(shot, 0, 0);
    };
    app.afterFrame = [&](ol::App&) {
        if (++frames == 3) pushQuit();
    };
    ASSERT_EQ(app.run(ol::Options{}), 0);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(app.mode, 0);  // no imported files: the wizard at its first step
    EXPECT_EQ(app.wizStep, ol::App::Welcome);
    EXPECT_FALSE(app.fontDir.empty());
    EXPECT_EQ(oui::gfx().window, nullptr);  // shut down
    // The window's geometry went into config.json.
    const std::string cfg = ovtest::readText(gData + "config.json");
    EXPECT_NE(cfg.find("\"window_w\": 960"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("\"window_h\": 640"), std::string::npos);
    ASSERT_GT(shot.w, 0);
    // Something bright was drawn in the canvas (the page's text), on a dark ground.
    int bright = 0;
    for (size_t i = 0; i < shot.pixels.size(); i += 4) bright += shot.pixels[i] > 160 && shot.pixels[i + 1] > 160;
    EXPECT_GT(bright, 500);
    EXPECT_TRUE(uipictures::writePng(uipictures::picturesDir() + "launcher-first-frame.png", shot));
}

// A window closed large on a big monitor opens inside this smaller display (Xvfb's 1280 x
// 1024, no task bar), at any stored size; a size that fits is used whole.
TEST_F(AppRun, AStoredWindowLargerThanTheDisplayOpensInsideIt) {
    struct Case {
        int w, h, x, y;
        int ew, eh;
    } cases[] = {{2000, 1400, 100, 50, 1264, 976}, {100000, 100000, -1, -1, 1264, 976}, {1000, 700, 10, 10, 1000, 700}};
    for (const Case& c : cases) {
        ol::App app;
        const ov::LauncherCfg stored = app.cfg->launcher;
        app.cfg->launcher.window_w = c.w;
        app.cfg->launcher.window_h = c.h;
        app.cfg->launcher.window_x = c.x;
        app.cfg->launcher.window_y = c.y;
        SDL_Rect display{}, window{};
        app.afterFrame = [&](ol::App& a) {
            SDL_GetDisplayBounds(SDL_GetDisplayForWindow(oui::gfx().window), &display);
            SDL_GetWindowPosition(oui::gfx().window, &window.x, &window.y);
            SDL_GetWindowSize(oui::gfx().window, &window.w, &window.h);
            a.quit = true;
        };
        ASSERT_EQ(app.run(ol::Options{}), 0);
        app.cfg->launcher = stored;
        EXPECT_EQ(window.w, c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(window.h, c.eh) << c.w << "x" << c.h;
        ASSERT_GT(display.w, 0);
        EXPECT_LE(window.w, display.w) << c.w << "x" << c.h;
        EXPECT_LE(window.h, display.h) << c.w << "x" << c.h;
        if (c.x >= 0) {
            EXPECT_GE(window.x, display.x);
            EXPECT_LE(window.x + window.w, display.x + display.w) << c.w << "x" << c.h;
            EXPECT_LE(window.y + window.h, display.y + display.h) << c.w << "x" << c.h;
        }
    }
}

TEST_F(AppRun, AnUnusableConfigIsNeverOverwritten) {
    const std::string broken = "{ \"version\": 2, \"display\": { \"mode\": \"windowed\", } oops";
    ovtest::writeText(gData + "config.json", broken);
    ol::App app;
    int frames = 0;
    app.afterFrame = [&](ol::App& a) {
        a.saveConfig();  // a page saving a change must not replace the file either
        if (++frames == 2) a.quit = true;
    };
    ASSERT_EQ(app.run(ol::Options{}), 0);
    EXPECT_TRUE(app.configLocked);
    EXPECT_TRUE(app.toastError);
    EXPECT_EQ(ovtest::readText(gData + "config.json"), broken);
    // Once the user chooses to replace it, saving works again.
    app.allowConfigOverwrite();
    app.saveConfig();
    EXPECT_NE(ovtest::readText(gData + "config.json"), broken);
}

TEST_F(AppRun, GameFilesLeftAsideByAnInterruptedImportArePutBack) {
    // A kill between the import's two moves leaves only assets.old, as an import fills it.
    const std::string standin = ovtest::fixtureDir() + "game_standin/plausible/orvanta.app/";
    ov::makeDirs(gData + "assets.old");
    for (const ov::ManifestEntry& row : ov::kManifest)
        std::filesystem::copy_file(ov::fsPath(standin + std::string(row.name)),
                                   ov::fsPath(gData + "assets.old/" + std::string(row.name)));
    ol::App app;
    runOneFrameOnDefaultAssets(app);
    EXPECT_TRUE(app.assetsComplete);
    EXPECT_EQ(app.mode, 1);  // the tabs, not the wizard asking for a new import
    EXPECT_TRUE(ov::assetsComplete(gData + "assets"));
}

// The first import killed at its swap leaves only assets.tmp: finished when
// the import marked it written whole, never used when a file was cut short,
// and then the footer says that the game files must be imported again.
TEST_F(AppRun, AStagedCopyIsPutInPlaceOnlyWhenItWasWrittenWhole) {
    const std::string standin = ovtest::fixtureDir() + "game_standin/plausible/orvanta.app/";
    for (const bool cutShort : {false, true}) {
        SCOPED_TRACE(cutShort ? "a file cut short" : "written whole");
        std::error_code ec;
        std::filesystem::remove_all(ov::fsPath(gData + "assets"), ec);
        std::filesystem::remove_all(ov::fsPath(gData + "assets.tmp"), ec);
        const std::string staged = gData + "assets.tmp";
        ov::makeDirs(staged);
        std::vector<ov::StagedFile> written;
        for (const ov::ManifestEntry& row : ov::kManifest) {
            const std::string name(row.name);
            std::filesystem::copy_file(ov::fsPath(standin + name), ov::fsPath(staged + "/" + name));
            written.push_back({name, ovtest::readBytes(staged + "/" + name).size()});
        }
        ASSERT_TRUE(ov::writeStagedMark(staged, written));
        if (cutShort) {
            const std::vector<uint8_t> title = ovtest::readBytes(staged + "/title.png");
            ovtest::writeBytes(staged + "/title.png", {title.begin(), title.begin() + title.size() / 3});
        }
        ol::App app;
        runOneFrameOnDefaultAssets(app);
        EXPECT_EQ(app.assetsComplete, !cutShort);
        EXPECT_EQ(ov::assetsComplete(gData + "assets"), !cutShort);
        if (!cutShort) {
            EXPECT_EQ(app.mode, 1);
            continue;
        }
        EXPECT_EQ(app.mode, 0);  // the wizard, for a new import
        EXPECT_TRUE(ov::dirExists(staged)) << "left out of the way";
        EXPECT_TRUE(app.toastError);
        EXPECT_NE(app.toastText.find("was interrupted before all its files were written"), std::string::npos)
            << app.toastText;
        EXPECT_NE(app.toastText.find("Import the game files from your copy again."), std::string::npos);
    }
}

TEST_F(AppRun, FramesRunOnTheInjectedClock) {
    ol::App app;
    double t = 100;
    app.clock = [&] { return t; };
    std::vector<double> nows;
    app.afterFrame = [&](ol::App& a) {
        nows.push_back(a.now);
        t += 0.25;
        if (nows.size() == 3) a.quit = true;
    };
    ASSERT_EQ(app.run(ol::Options{}), 0);
    EXPECT_EQ(nows, (std::vector<double>{0, 0.25, 0.5}));
    EXPECT_DOUBLE_EQ(app.lastTime, 0.5);
}

// While the window is minimised (the default while a game runs) nothing is drawn or
// presented; the loop still runs on, and drawing resumes once the window is back.
TEST_F(AppRun, AMinimisedWindowDrawsNothingButTheLoopGoesOn) {
    ol::App app;
    int frames = 0, presents = 0;
    std::vector<double> nows;
    app.windowFlags = [&] {
        return (frames >= 2 && frames < 6) ? SDL_WindowFlags(SDL_WINDOW_MINIMIZED) : SDL_WindowFlags(0);
    };
    app.beforePresent = [&](ol::App&) { ++presents; };
    app.afterFrame = [&](ol::App& a) {
        nows.push_back(a.now);
        if (++frames == 8) a.quit = true;
    };
    ASSERT_EQ(app.run(ol::Options{}), 0);
    EXPECT_EQ(frames, 8);
    EXPECT_EQ(presents, 4);  // frames 0, 1, 6 and 7
    EXPECT_TRUE(std::is_sorted(nows.begin(), nows.end()));
}

// F11 switches full screen once per press, also in a frame that carries the repeats of an
// arrow key held down; a repeated F11 does not switch again.
TEST_F(AppRun, F11IsNotLostBesideAKeyRepeat) {
    ol::App app;
    int frames = 0;
    std::vector<bool> fullscreen;
    app.afterFrame = [&](ol::App& a) {
        fullscreen.push_back(oui::gfx().fullscreen);
        ++frames;
        SDL_Event e[2];
        int n = 0;
        if (frames == 2 || frames == 4) {
            e[n++] = ovtest::keyEvent(SDLK_DOWN, true, SDL_KMOD_NONE, true);
            e[n++] = ovtest::keyEvent(SDLK_F11);
        } else if (frames == 3) {
            e[n++] = ovtest::keyEvent(SDLK_F11, true, SDL_KMOD_NONE, true);
        }
        for (int i = 0; i < n; ++i) SDL_PushEvent(&e[i]);
        if (frames == 6) a.quit = true;
    };
    ASSERT_EQ(app.run(ol::Options{}), 0);
    EXPECT_EQ(fullscreen, (std::vector<bool>{false, false, true, true, false, false}));
}
