// The launcher as a real process from the program folder a player has, driven by real X
// input (xdotool) under Xvfb: the whole wizard against the stand-in .ipa found next to it, the
// import, the quick setup and "play", which starts the real game; a tap on START there
// makes the game write its save, which the launcher shows once the run is back. Then a
// key of the keyboard page is remapped by a real key press, and the display test run
// (the game in preview mode) is shown to press its pointer with that key; the saves page is
// walked down and back up by keys, and Space is captured back onto "touch". Once natively
// from the program folder as built, once as the .exe files under wine from the Windows
// package unpacked into a fresh folder. What the screen shows is read from Xvfb's frame
// buffer file, and saved under the build folder for a person to look at.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <SDL3/SDL.h>

#include "png_write.h"
#include "support/fileio.h"
#include "testkit.h"
#include "windows_package.h"

namespace {

namespace fs = std::filesystem;

std::string shell(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Every log line so far of one writer ("launcher" or "game").
std::string logOf(const fs::path& logs, const std::string& writer) { return ovtest::logLinesOf(logs.string(), writer); }

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

using ovtest::waitFor;

// A top-level window found by its title; input goes to it through XTEST as a user's
// would. Xvfb has no window manager, so the keyboard focus is given to it first.
struct XWindow {
    std::string id;

    static XWindow find(const std::string& titlePattern, double seconds) {
        XWindow w;
        // Polled, never "--sync": that waits for ever when the window does not come.
        waitFor([&] {
            w.id = shell("xdotool search --name '" + titlePattern + "' 2>/dev/null | head -1");
            return !w.id.empty();
        }, seconds);
        return w;
    }
    // Canvas and window pixels agree: both windows are 960 x 640.
    // The pointer is moved first and left there a moment, so the press is not taken
    // together with the motion that brings it.
    void click(int x, int y, int settleMs = 800) const {
        shell("xdotool mousemove --window " + id + " " + std::to_string(x) + " " + std::to_string(y));
        SDL_Delay(150);
        shell("xdotool click 1");
        SDL_Delay(settleMs);
    }
    // A click whose effect can be watched is given again when the effect does not come
    // (a busy frame under wine has been seen to lose one); at most three clicks.
    bool clickUntil(int x, int y, const std::function<bool()>& done, double seconds) const {
        for (int i = 0; i < 3; ++i) {
            click(x, y, 0);
            if (waitFor(done, seconds)) return true;
        }
        return false;
    }
    void key(const std::string& action, const std::string& name) const {
        shell("xdotool windowfocus " + id + " 2>/dev/null; xdotool " + action + " " + name);
    }
};

// The window's pixels from Xvfb's frame buffer file (XWD, 32 bits per pixel), as RGBA.
oui::Image grab(const XWindow& w) {
    oui::Image img;
    const char* fb = getenv("ORVANTA_E2E_FRAMEBUFFER");
    if (!fb || w.id.empty()) return img;
    std::istringstream geo(shell("xdotool getwindowgeometry --shell " + w.id));
    int x = 0, y = 0, width = 0, height = 0;
    for (std::string line; std::getline(geo, line);) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string k = line.substr(0, eq);
        const int v = std::atoi(line.c_str() + eq + 1);
        if (k == "X") x = v;
        if (k == "Y") y = v;
        if (k == "WIDTH") width = v;
        if (k == "HEIGHT") height = v;
    }
    const std::vector<uint8_t> d = ovtest::readBytes(fb);
    auto u32 = [&](size_t field) {
        const size_t at = field * 4;
        return at + 4 <= d.size() ? uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3]
                                  : 0u;
    };
    const uint32_t headerSize = u32(0), screenW = u32(4), screenH = u32(5), lsbFirst = u32(7) == 0, bpp = u32(11),
                   stride = u32(12), redMask = u32(14), colours = u32(19);
    if (bpp != 32 || x < 0 || y < 0 || width <= 0 || height <= 0 || uint32_t(x + width) > screenW ||
        uint32_t(y + height) > screenH)
        return img;
    const size_t base = size_t(headerSize) + size_t(colours) * 12;
    if (base + size_t(stride) * screenH > d.size()) return img;
    const int redShift = redMask == 0xFF0000 ? 16 : 0, blueShift = 16 - redShift;
    img.w = width;
    img.h = height;
    img.pixels.resize(size_t(width) * height * 4);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            const uint8_t* p = &d[base + size_t(y + row) * stride + size_t(x + col) * 4];
            const uint32_t v = lsbFirst ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                                        : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
            uint8_t* o = &img.pixels[(size_t(row) * width + col) * 4];
            o[0] = uint8_t(v >> redShift);
            o[1] = uint8_t(v >> 8);
            o[2] = uint8_t(v >> blueShift);
            o[3] = 255;
        }
    return img;
}

// Pixels in the rectangle that pass `is` (r, g, b).
int countPixels(const oui::Image& img, int x0, int y0, int w, int h, const std::function<bool(int, int, int)>& is) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(img.h, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(img.w, x0 + w); ++x) {
            const uint8_t* p = &img.pixels[(size_t(y) * img.w + x) * 4];
            n += is(p[0], p[1], p[2]);
        }
    return n;
}

// The launcher's accent for a suspended game (pink): strong red, some blue, little green.
bool pink(int r, int g, int b) { return r > 150 && g < 110 && b > 80; }

// Bright pixels on a circle around the game window's centre, of 72 samples: the
// pointer's ring there has a radius of 7 units while pressed and 10 when not, 2 pixels
// each in a 960 x 640 window.
int ringSamples(const oui::Image& img, double radius) {
    int n = 0;
    for (int k = 0; k < 72; ++k) {
        const double a = k * M_PI / 36;
        const int x = int(img.w / 2 + radius * std::cos(a)), y = int(img.h / 2 + radius * std::sin(a));
        if (x < 0 || y < 0 || x >= img.w || y >= img.h) continue;
        const uint8_t* p = &img.pixels[(size_t(y) * img.w + x) * 4];
        n += std::min({p[0], p[1], p[2]}) > 150;
    }
    return n;
}

// Native programs, or the .exe files under wine.
struct Road {
    std::string name;
    fs::path folder;        // the programs' folder, as a player has it
    fs::path data;          // the programs' data folder
    bool portable = false;  // the launcher is started with --portable
    bool wine = false;

    fs::path program(const std::string& name) const { return folder / (wine ? name + ".exe" : name); }

    std::vector<std::string> command(const fs::path& exe) const {
        std::vector<std::string> c;
        if (wine) c.push_back("wine");
        c.push_back(exe.string());
        return c;
    }
    // Ends a program the way closing its window does: SIGTERM natively (SDL's quit
    // request), a close message under wine (taskkill without /f).
    void close(const std::string& program, const std::string& pid) const {
        if (wine)
            shell("wine taskkill /im " + program + ".exe >/dev/null 2>&1");
        else if (!pid.empty())
            kill(std::stoi(pid), SIGTERM);
    }
};

void savePicture(const Road& road, const std::string& what, const oui::Image& img) {
    if (img.w > 0) uipictures::writePng(uipictures::picturesDir() + "end-to-end-" + road.name + "-" + what + ".png", img);
}

// What the window shows now, kept for a person to look at.
oui::Image look(const Road& road, const XWindow& w, const std::string& what) {
    oui::Image img = grab(w);
    savePicture(road, what, img);
    return img;
}

// F12 in the game: the screenshot in the data folder shows the landscape picture as the
// player sees it, wider than tall (not the phone's upright frame), and is kept for a person.
void screenshotAsShown(const Road& road, const XWindow& game) {
    const fs::path folder = road.data / "screenshots";
    game.key("key", "F12");
    fs::path shot;
    const bool saved = waitFor([&] {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.path().extension() == ".png" && fs::file_size(e.path(), ec) > 24) shot = e.path();
        return !shot.empty();
    }, 5);
    ASSERT_TRUE(saved) << "F12 saved no screenshot in " << folder;
    SDL_Delay(300);  // written whole: the file is replaced in one step, but be sure of its size
    const std::vector<uint8_t> png = ovtest::readBytes(shot.string());
    ASSERT_GE(png.size(), 24u);
    auto be32 = [&](size_t at) { return uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | png[at + 3]; };
    const uint32_t w = be32(16), h = be32(20);  // the IHDR chunk's width and height
    EXPECT_GT(w, h) << "the screenshot is " << w << " x " << h << ", turned against the landscape game";
    std::error_code ec;
    fs::copy_file(shot, uipictures::picturesDir() + "end-to-end-" + road.name + "-6b-f12-screenshot.png",
                  fs::copy_options::overwrite_existing, ec);
}

// Bright, nearly white pixels: the launcher's text.
bool white(int r, int g, int b) { return std::min({r, g, b}) > 150; }

// The saves page walked by real arrow keys: down to the last row of buttons the page
// scrolls to its save-file line, and back up on the first row it is at its top again, the
// "high scores" heading whole (its text as bright as before the walk).
void savesPageScrolledDownAndBackUp(const Road& road, const XWindow& win, const oui::Image& before) {
    const bool seeing = before.w > 0;
    for (int i = 0; i < 3; ++i) {
        win.key("key", "Down");
        SDL_Delay(250);
    }
    SDL_Delay(1000);  // the scroll eases
    const oui::Image down = look(road, win, "8b-saves-scrolled-down");
    for (int i = 0; i < 2; ++i) {
        win.key("key", "Up");
        SDL_Delay(250);
    }
    SDL_Delay(1000);
    const oui::Image up = look(road, win, "8c-saves-back-up");
    if (!seeing) return;
    // The heading's line at the top of the score panel.
    auto heading = [](const oui::Image& img) { return countPixels(img, 60, 196, 150, 20, white); };
    EXPECT_GT(heading(before), 60) << "no heading on the saves page";
    EXPECT_LT(heading(down), heading(before) / 2) << "the page did not scroll down with the focus";
    EXPECT_GT(heading(up), heading(before) * 8 / 10) << "back on the first row the heading is still cut";
}

// Controls, keyboard page again: "touch" goes back from T to Space by a real Space press,
// which is also the launcher's confirm key: the pending capture takes it as the binding.
void captureSpaceBackOntoTouch(const Road& road, const XWindow& win, const fs::path& cfg) {
    win.click(415, 111);  // "controls": the keyboard page is still chosen
    win.click(300, 210);  // "touch": waits for a key
    win.key("key", "space");
    EXPECT_TRUE(waitFor([&] { return ovtest::readText(cfg.string()).find("\"touch\": \"Space\"") != std::string::npos; }, 5))
        << ovtest::readText(cfg.string());
    look(road, win, "13-space-captured-for-touch");
}

void walkTheRoad(const Road& road) {
    if (!getenv("DISPLAY") || shell("command -v xdotool").empty()) GTEST_SKIP() << "needs X and xdotool";
    const fs::path launcher = road.program("OrvantaLauncher");
    if (!fs::exists(launcher) || !fs::exists(road.program("orvanta")))
        GTEST_SKIP() << "needs the launcher and the game built";
    const bool seeing = getenv("ORVANTA_E2E_FRAMEBUFFER") != nullptr;
    // The stand-in copy beside the launcher, where the wizard's search finds it first; a
    // name of its own, so no copy a player put there is touched, and gone afterwards.
    const fs::path copy = road.folder / "end-to-end-orvanta.ipa";
    struct Removed {
        fs::path path;
        ~Removed() {
            std::error_code ec;
            fs::remove(path, ec);
        }
    } removeCopy{copy};
    ASSERT_EQ(std::system(("python3 '" + ovtest::sourceDir() + "tools/make_standin_app.py' --game plausible --ipa " +
                           quoted(copy) + " >/dev/null")
                              .c_str()),
              0);
    SDL_setenv_unsafe("ASAN_OPTIONS", "detect_leaks=0", 1);
    const std::vector<std::string> args = road.command(launcher);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    if (road.portable) argv.push_back("--portable");
    argv.push_back(nullptr);
    SDL_PropertiesID props = SDL_CreateProperties();
    SDL_SetPointerProperty(props, SDL_PROP_PROCESS_CREATE_ARGS_POINTER, (void*)argv.data());
    SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDOUT_NUMBER, SDL_PROCESS_STDIO_NULL);
    SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDERR_NUMBER, SDL_PROCESS_STDIO_NULL);
    SDL_Process* proc = SDL_CreateProcessWithProperties(props);
    SDL_DestroyProperties(props);
    ASSERT_NE(proc, nullptr) << SDL_GetError();
    const fs::path logs = road.data / "logs", cfg = road.data / "config.json";
    const fs::path save = road.data / "Documents" / "orvanta102.dat";
    auto log = [&] { return logOf(logs, "launcher"); };
    auto gameExits = [&](size_t n) {
        return waitFor([&] { return count(log(), "launcher: game exited with code 0") >= n; }, 40);
    };

    [&] {
        ASSERT_TRUE(waitFor([&] { return log().find("launcher: first frame") != std::string::npos; }, 90));
        const XWindow win = XWindow::find("Orvanta Launcher", 20);
        ASSERT_FALSE(win.id.empty());

        // The wizard: welcome, the copy found beside the launcher, its check, the import.
        look(road, win, "1-welcome");
        win.click(810, 504);  // "next"
        SDL_Delay(3000);      // the search finds the copy beside the launcher
        look(road, win, "2-find-your-copy");
        win.click(600, 264);  // its row, the first found
        SDL_Delay(3000);
        look(road, win, "3-check-result");
        // The stand-in's digests are not the known ones: "import anyway".
        win.click(210, 504);
        ASSERT_TRUE(waitFor([&] { return ovtest::readText(cfg.string()).find("orvanta.ipa") != std::string::npos; }, 60))
            << "the import was not recorded\n"
            << log();
        EXPECT_TRUE(fs::exists(road.data / "assets" / "title.png"));
        SDL_Delay(1500);
        look(road, win, "4-quick-setup");
        win.click(810, 504);  // "next"
        look(road, win, "5-all-set");

        // "play": the game starts; a tap on its START leaves the title, so the game
        // writes its save when it is closed.
        ASSERT_TRUE(win.clickUntil(480, 393, [&] { return log().find("launcher: started") != std::string::npos; }, 10))
            << log();
        XWindow game = XWindow::find("^Orvanta$", 40);
        ASSERT_FALSE(game.id.empty()) << "the game's window did not come";
        // The title is up once the game says it became active (a slow start under wine
        // on two cores takes seconds); a tap before that would be lost.
        EXPECT_TRUE(waitFor([&] { return logOf(logs, "game").find("applicationDidBecomeActive") != std::string::npos; }, 40));
        SDL_Delay(1500);
        game.click(480, 522, 2000);  // START, at the bottom of the landscape title
        look(road, game, "6-game-playing");
        screenshotAsShown(road, game);
        road.close("orvanta", shell("xdotool getwindowpid " + game.id + " 2>/dev/null"));
        ASSERT_TRUE(gameExits(1)) << log();
        EXPECT_TRUE(fs::exists(save)) << "the game wrote no save";
        SDL_Delay(1500);
        // Back home, the save's suspended game is offered, and the saves page shows it.
        const oui::Image home = look(road, win, "7-home-after-the-game");
        if (seeing) {
            EXPECT_GT(countPixels(home, 80, 430, 320, 22, pink), 40) << "no suspended game on the home page";
        }
        win.click(786, 111);  // "data"
        win.click(885, 165);  // page: saves
        const oui::Image saves = look(road, win, "8-saves-page");
        if (seeing) {
            EXPECT_GT(countPixels(saves, 600, 225, 160, 20, pink), 20) << "the saves page shows no suspended game";
        }
        savesPageScrolledDownAndBackUp(road, win, saves);

        // Controls, keyboard page: "touch" is remapped from Space to T by a real key press.
        win.click(415, 111);  // "controls"
        win.click(885, 165);  // page: controller buttons
        win.click(885, 165);  // page: keyboard
        win.click(300, 210);  // "touch": waits for a key
        win.key("key", "t");
        EXPECT_TRUE(waitFor([&] { return ovtest::readText(cfg.string()).find("\"touch\": \"T\"") != std::string::npos; }, 5))
            << ovtest::readText(cfg.string());
        look(road, win, "9-keyboard-remapped");

        // Display: "apply & test" starts the game in preview mode (6 s). Holding T presses
        // the game's pointer: its ring at the centre shrinks.
        win.click(178, 111);  // "display"
        ASSERT_TRUE(win.clickUntil(182, 508, [&] { return count(log(), "launcher: started") >= 2; }, 10)) << log();
        game = XWindow::find("^Orvanta$", 40);
        ASSERT_FALSE(game.id.empty()) << "the test run's window did not come";
        SDL_Delay(800);
        game.key("keydown", "t");
        // Looked at until the ring shows (the first frames may take a while), then let go.
        oui::Image pressed, released;
        waitFor([&] {
            pressed = grab(game);
            return !seeing || ringSamples(pressed, 14) > 40;
        }, 4);
        game.key("keyup", "t");
        waitFor([&] {
            released = grab(game);
            return !seeing || ringSamples(released, 20) > 40;
        }, 2);
        savePicture(road, "10-preview-pointer-pressed-by-t", pressed);
        savePicture(road, "11-preview-pointer-released", released);
        if (seeing) {
            EXPECT_GT(ringSamples(pressed, 14), 40) << "T did not press the game's pointer";
            EXPECT_LT(ringSamples(pressed, 20), 10);
            EXPECT_GT(ringSamples(released, 20), 40);
        }
        // The run ends by itself; the launcher asks whether to keep the display settings.
        ASSERT_TRUE(gameExits(2)) << log();
        EXPECT_NE(log().find("--preview 6"), std::string::npos) << log();
        SDL_Delay(1500);
        const oui::Image keep = look(road, win, "12-keep-these-settings");
        if (seeing) {
            EXPECT_GT(countPixels(keep, 160, 216, 640, 8, pink), 200) << "no box asks to keep the settings";
        }
        win.click(406, 378);  // "keep"
        captureSpaceBackOntoTouch(road, win, cfg);
    }();

    if (road.wine) {
        shell("wine taskkill /im OrvantaLauncher.exe >/dev/null 2>&1");
        if (!waitFor([&] { return SDL_WaitProcess(proc, false, nullptr); }, 20)) SDL_KillProcess(proc, true);
    } else {
        SDL_KillProcess(proc, false);
    }
    int code = -1;
    SDL_WaitProcess(proc, true, &code);
    SDL_DestroyProcess(proc);
    EXPECT_EQ(code, 0);
}

// Its clicks follow the launcher's own pace, so it runs alone (tools/test.sh sets
// ORVANTA_E2E for a stage of its own), never beside a parallel test run.
TEST(EndToEnd, WizardImportPlaySaveRemapAndPreviewWithRealXInput) {
    if (!getenv("ORVANTA_E2E")) GTEST_SKIP() << "runs alone with ORVANTA_E2E=1";
    if (getenv("ORVANTA_E2E_WINE")) GTEST_SKIP() << "the wine stage walks the .exe road";
    // The program folder as built, with the data folder a Linux user gets (under
    // XDG_DATA_HOME), here a fresh one.
    ovtest::TempDir dataHome;
    SDL_setenv_unsafe("XDG_DATA_HOME", dataHome.path().c_str(), 1);
    walkTheRoad(Road{"linux", ov::fsPath(ovtest::programDir()), ov::fsPath(dataHome / "OrvantaPort")});
}

// ORVANTA_E2E_WINE names the Windows build folder, whose package is unpacked into a
// fresh folder and run there in portable mode.
TEST(EndToEnd, TheSameRoadUnderWine) {
    const char* winBuild = getenv("ORVANTA_E2E_WINE");
    if (!getenv("ORVANTA_E2E") || !winBuild) GTEST_SKIP() << "runs in the wine stage with ORVANTA_E2E_WINE set";
    if (shell("command -v wine").empty()) GTEST_SKIP() << "needs wine";
    ovtest::TempDir unpacked;
    const fs::path folder = ovtest::unpackWindowsPackage(ov::fsPath(winBuild), ov::fsPath(unpacked.path()));
    ASSERT_FALSE(folder.empty());
    walkTheRoad(Road{"wine", folder, folder / "data", true, true});
}

}  // namespace
#endif
