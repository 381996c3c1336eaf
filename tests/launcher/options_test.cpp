// Launcher entry: the flag table, window size clamps, stored positions, start-up mode, frame cap, fonts folder.
#include <gtest/gtest.h>

#include "App.h"
#include "Options.h"
#include "testkit.h"

#include <filesystem>

#include "support/fileio.h"

TEST(Flags, ExactMatchesOnly) {
    struct Case {
        std::vector<std::string> args;
        bool play, fullscreen, reimport, fallback, gallery, portable;
    } cases[] = {
        {{}, false, false, false, false, false, false},
        {{"--play"}, true, false, false, false, false, false},
        {{"--PLAY", "--Play", "--play=1", "-play", "play"}, false, false, false, false, false, false},
        {{"--fullscreen", "--reimport", "--fallback"}, false, true, true, true, false, false},
        {{"--gallery", "--play", "--portable"}, true, false, false, false, true, true},  // --portable given last
        {{"--portable=yes", "--gallery "}, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const ol::ParsedArgs p = ol::parseArgs(c.args);
        EXPECT_EQ(p.options.play, c.play);
        EXPECT_EQ(p.options.fullscreen, c.fullscreen);
        EXPECT_EQ(p.options.reimport, c.reimport);
        EXPECT_EQ(p.options.fallback, c.fallback);
        EXPECT_EQ(p.gallery, c.gallery);
        EXPECT_EQ(p.portable, c.portable);
    }
}

TEST(WindowGeometry, SizeClampsAndStoredPositions) {
    struct Case {
        int w, h, ew, eh;
    } cases[] = {{100, 100000, 480, 4320}, {960, 640, 960, 640}, {10000, 10, 7680, 320}, {-5, -5, 480, 320}};
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        ol::clampWindowSize(w, h);
        EXPECT_EQ(w, c.ew);
        EXPECT_EQ(h, c.eh);
    }
    const std::vector<ol::DisplayRect> displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    EXPECT_TRUE(ol::positionOnDisplays(100, 100, displays));
    EXPECT_TRUE(ol::positionOnDisplays(2000, 900, displays));
    EXPECT_FALSE(ol::positionOnDisplays(2000, 1100, displays));  // a monitor that is gone
    EXPECT_FALSE(ol::positionOnDisplays(3200, 0, displays));
    EXPECT_FALSE(ol::positionOnDisplays(10, 10, {}));
}

TEST(StartMode, Table) {
    EXPECT_EQ(ol::startMode(true, false), ol::StartMode::Tabs);
    EXPECT_EQ(ol::startMode(true, true), ol::StartMode::WizardFind);
    EXPECT_EQ(ol::startMode(false, false), ol::StartMode::WizardWelcome);
    EXPECT_EQ(ol::startMode(false, true), ol::StartMode::WizardWelcome);
}

TEST(FontsFolder, FirstCandidateThatHoldsPoiret) {
    namespace fs = std::filesystem;
    ovtest::TempDir root;
    const std::string exe = root / "bin/";
    fs::create_directories(ov::fsPath(exe));
    EXPECT_EQ(ol::findFontDir(exe), "");
    fs::create_directories(ov::fsPath(root / "res/fonts"));
    ovtest::writeText(root / "res/fonts/JosefinSans-Light.ttf", "x");
    EXPECT_EQ(ol::findFontDir(exe), "");  // only Poiret One decides
    ovtest::writeText(root / "res/fonts/PoiretOne-Regular.ttf", "x");
    EXPECT_EQ(ol::findFontDir(exe), exe + "../res/fonts/");
    fs::create_directories(ov::fsPath(exe + "fonts"));
    ovtest::writeText(exe + "fonts/PoiretOne-Regular.ttf", "x");
    EXPECT_EQ(ol::findFontDir(exe), exe + "fonts/");
}
