// Launcher entry: the flag table, window size clamps, stored positions, start-up mode, frame cap, fonts folder.
#include <gtest/gtest.h>

#include "App.h"
#include "Options.h"
#include "testkit.h"

#include <filesystem>

#include "support/fileio.h"

// Each flag must appear exactly as spelled: the third and sixth rows show that a change of case,
// an "=value" suffix, a single dash, no dash or a trailing space leave every option off.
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
    // Each row is parsed on its own; the fifth row shows that play, gallery and portable can all
    // be set in one call whatever their order.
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
    // The table expects sizes held between 480 x 320 and 7680 x 4320: a width of 100 rises to 480
    // while a height of 100000 drops to 4320, and negative sizes become the minimum.
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        ol::clampWindowSize(w, h);
        EXPECT_EQ(w, c.ew);
        EXPECT_EQ(h, c.eh);
    }
    // The second display spans x 1920 to 3199 and y 0 to 1023, so (2000, 900) lies on it, (2000,
    // 1100) lies below it and right of the first, and x 3200 is just past its right edge.
    const std::vector<ol::DisplayRect> displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    EXPECT_TRUE(ol::positionOnDisplays(100, 100, displays));
    EXPECT_TRUE(ol::positionOnDisplays(2000, 900, displays));
    EXPECT_FALSE(ol::positionOnDisplays(2000, 1100, displays));  // a monitor that is gone
    EXPECT_FALSE(ol::positionOnDisplays(3200, 0, displays));
    EXPECT_FALSE(ol::positionOnDisplays(10, 10, {}));
}

// Stored geometry against the displays there are now: the window opens inside the usable
// part of the display it lands on, and a stored size that fits is used whole.
TEST(WindowGeometry, ARestoredWindowFitsTheDisplayItOpensOn) {
    // Each area holds the whole display, then its usable part, then a flag for the primary
    // display; the "corner on no display" row falls back to the left area by that flag although it
    // is listed second.
    const ol::DisplayArea big{{0, 0, 2560, 1440}, {0, 0, 2560, 1400}, true};
    const ol::DisplayArea small{{0, 0, 1280, 1024}, {0, 0, 1280, 984}, true};
    // A second display right of a primary one; its task bar is at the top.
    const ol::DisplayArea left{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true};
    const ol::DisplayArea right{{1920, 0, 1280, 1024}, {1920, 40, 1280, 984}, false};
    struct Case {
        const char* what;
        int x, y, w, h;
        bool fullscreen;
        std::vector<ol::DisplayArea> displays;
        int ew, eh;
        bool positioned;
        int ex, ey;
    } cases[] = {
        {"fits: used whole", 100, 100, 2000, 1200, false, {big}, 2000, 1200, true, 100, 100},
        {"stored on a larger display", 100, 100, 2000, 1400, false, {small}, 1264, 936, true, 8, 32},
        {"absurd size", -1, -1, 100000, 100000, false, {small}, 1264, 936, false, -1, -1},
        {"default size on a small display", -1, -1, 960, 640, false, {small}, 960, 640, false, -1, -1},
        {"never below the smallest window", -1, -1, 960, 640, false, {{{0, 0, 400, 300}, {0, 0, 400, 300}, true}},
         480, 320, false, -1, -1},
        {"corner on the second display", 2000, 100, 1500, 1200, false, {left, right}, 1264, 936, true, 1928, 72},
        {"corner near the right edge", 1700, 500, 960, 640, false, {left}, 960, 640, true, 952, 384},
        {"corner on no display: the primary", 5000, 100, 1500, 1200, false, {right, left}, 1500, 992, false, 5000, 100},
        {"full screen: no position", 100, 100, 2000, 1400, true, {small}, 1264, 936, false, 100, 100},
        {"no display known", 100, 100, 2000, 1400, false, {}, 2000, 1400, false, 100, 100},
    };
    for (const Case& c : cases) {
        // A size that does not fit becomes the usable size less 16 across and 48 down, set 8 in
        // and 32 down from the usable corner: 1280 - 16 = 1264 and 984 - 48 = 936 at (8, 32); near
        // the right edge x moves to 1920 - 960 - 8 = 952 and y to 1040 - 640 - 16 = 384.
        const ol::WindowPlacement p = ol::placeWindow(c.x, c.y, c.w, c.h, c.fullscreen, c.displays);
        EXPECT_EQ(p.w, c.ew) << c.what;
        EXPECT_EQ(p.h, c.eh) << c.what;
        EXPECT_EQ(p.positioned, c.positioned) << c.what;
        // The position is compared only where the placement claims one, so full screen, no display
        // and a corner on no display leave x and y unchecked.
        if (c.positioned) {
            EXPECT_EQ(p.x, c.ex) << c.what;
            EXPECT_EQ(p.y, c.ey) << c.what;
        }
    }
}

TEST(StartMode, Table) {
    EXPECT_EQ(ol::startMode(true, false), ol::StartMode::Tabs);
    EXPECT_EQ(ol::startMode(true, true), ol::StartMode::WizardFind);
    // When the first argument is false the second does not matter: both give the welcome step.
    EXPECT_EQ(ol::startMode(false, false), ol::StartMode::WizardWelcome);
    EXPECT_EQ(ol::startMode(false, true), ol::StartMode::WizardWelcome);
}

// Candidates hang off the executable's folder: its own "fonts/" wins over "../res/fonts/", and a
// folder counts only once PoiretOne-Regular.ttf is in it.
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
