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

// A file's bytes, or none while it is missing: the programs write what the test waits for.
std::vector<uint8_t> bytesOf(const fs::path& p) {
    std::vector<uint8_t> d;
    std::ifstream in(p, std::ios::binary);
    if (!in) return d;
    in.seekg(0, std::ios::end);
    const std::streamoff n = in.tellg();
    if (n <= 0) return d;
    d.resize(size_t(n));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(d.data()), n);
    d.resize(size_t(in.gcount()));
    return d;
}
std::string textOf(const fs::path& p) {
    const std::vector<uint8_t> d = bytesOf(p);
    return std::string(d.begin(), d.end());
}

// The window's pixels from Xvfb's frame buffer file (XWD, 32 bits per pixel), as RGBA;
// none when the geometry or the file does not fit.
oui::Image grabArea(int x, int y, int width, int height) {
    oui::Image img;
    const char* fb = getenv("ORVANTA_E2E_FRAMEBUFFER");
    if (!fb) return img;
    const std::vector<uint8_t> d = bytesOf(fb);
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

// Waits for the first value of `next` that `holds` accepts, polling briskly; that value,
// or the last one when the limit ran out.
template <typename T>
T pollUntil(const std::function<T()>& next, const std::function<bool(const T&)>& holds, double seconds) {
    const Uint64 end = SDL_GetTicks() + Uint64(seconds * 1000);
    T v = next();
    while (!holds(v) && SDL_GetTicks() < end) {
        SDL_Delay(20);
        v = next();
    }
    return v;
}

// A top-level window found by its title; input goes to it through XTEST as a user's
// would. Xvfb has no window manager, so the keyboard focus is given to it first, and
// nothing moves or resizes a window once it is up.
struct XWindow {
    std::string id;
    mutable int x = 0, y = 0, width = 0, height = 0;

    static XWindow find(const std::string& titlePattern, double seconds) {
        XWindow w;
        // Polled, never "--sync": that waits for ever when the window does not come.
        waitFor([&] {
            w.id = shell("xdotool search --name '" + titlePattern + "' 2>/dev/null | head -1");
            return !w.id.empty();
        }, seconds);
        return w;
    }
    oui::Image grab() const {
        if (id.empty()) return {};
        if (width <= 0) {
            std::istringstream geo(shell("xdotool getwindowgeometry --shell " + id));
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
        }
        return grabArea(x, y, width, height);
    }
    // What the window shows once `shows` holds for it, or its last picture after
    // `seconds`; the caller asserts on that picture.
    oui::Image waitToShow(const std::function<bool(const oui::Image&)>& shows, double seconds = 60) const {
        return pollUntil<oui::Image>([&] { return grab(); },
                                     [&](const oui::Image& img) { return img.w > 0 && shows(img); }, seconds);
    }
    // Both programs animate every frame (the launcher's background, the game's title
    // and core), so each new picture is a frame drawn. Three of them after an input
    // include a frame that began after it: the input has been taken.
    bool framesPass(int frames = 3, double seconds = 60) const {
        oui::Image last = grab();
        int seen = 0;
        pollUntil<int>([&] {
            oui::Image now = grab();
            if (now.w > 0 && now.pixels != last.pixels) {
                ++seen;
                last = std::move(now);
            }
            return seen;
        }, [&](const int& n) { return n >= frames; }, seconds);
        return seen >= frames;
    }
    // Canvas and window pixels agree: both windows are 960 x 640. The pointer's move,
    // the press and the next input each land in a frame of their own, so the press is
    // not taken together with the motion that brings it, and two clicks never share a
    // frame (an immediate-mode frame takes one press).
    void click(int px, int py) const {
        shell("xdotool mousemove --window " + id + " " + std::to_string(px) + " " + std::to_string(py));
        EXPECT_TRUE(framesPass()) << "the window drew no new frame after the pointer moved";
        shell("xdotool click 1");
        EXPECT_TRUE(framesPass()) << "the window drew no new frame after the click";
    }
    // A click whose effect can be watched is given again when the effect does not come
    // (a busy frame under wine has been seen to lose one); at most three clicks.
    bool clickUntil(int px, int py, const std::function<bool()>& done, double seconds) const {
        for (int i = 0; i < 3; ++i) {
            click(px, py);
            if (waitFor(done, seconds)) return true;
        }
        return false;
    }
    // A key, taken by a frame of its own before the next input comes.
    void key(const std::string& action, const std::string& name) const {
        shell("xdotool windowfocus " + id + " 2>/dev/null; xdotool " + action + " " + name);
        EXPECT_TRUE(framesPass()) << "the window drew no new frame after the key " << name;
    }
};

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
// The game's life gauge.
bool green(int r, int g, int b) { return g > 180 && r < 160 && b < 200; }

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

// What the window shows once `shows` holds for it (or its last picture after a
// minute), kept for a person to look at.
oui::Image lookFor(const Road& road, const XWindow& w, const std::string& what,
                   const std::function<bool(const oui::Image&)>& shows) {
    oui::Image img = w.waitToShow(shows);
    savePicture(road, what, img);
    return img;
}

// Bright, nearly white pixels: the launcher's text.
bool white(int r, int g, int b) { return std::min({r, g, b}) > 150; }
// A button's label: white, or the focus red.
bool label(int r, int g, int b) { return white(r, g, b) || (r > 120 && g < 70 && b < 70); }

// The wizard's five step stars at the top right: the current one is big and pink.
bool atWizardStage(const oui::Image& img, int stage) {
    return countPixels(img, 780 + 24 * stage - 4, 124, 8, 8, pink) > 12;
}
// The pink line under the intro of the finding step's page: "checking your copy..."
// while the check runs, then the check's verdict.
bool checkWordShown(const oui::Image& img) { return countPixels(img, 60, 210, 180, 20, pink) > 20; }
// The finding step with the copy beside the launcher in its first row (white or focus
// red, where "searching..." is grey).
bool firstCopyListed(const oui::Image& img) {
    return atWizardStage(img, 1) && countPixels(img, 60, 210, 180, 20, pink) < 10 &&
           countPixels(img, 474, 254, 200, 22, label) > 100;
}
// The check's verdict with its "import anyway" button, right of where the finding
// step's "back" ends (the running check has no button there).
bool importAnywayOffered(const oui::Image& img) {
    return atWizardStage(img, 1) && checkWordShown(img) && countPixels(img, 170, 494, 110, 22, label) > 100;
}

// A complete PNG file: the screenshot is written in place, so its end is its last chunk.
bool wholePng(const std::vector<uint8_t>& png) {
    static const uint8_t iend[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    return png.size() >= 33 + sizeof iend && std::equal(std::begin(iend), std::end(iend), png.end() - sizeof iend);
}

// F12 in the game: the screenshot in the data folder shows the landscape picture as the
// player sees it, wider than tall (not the phone's upright frame), and is kept for a person.
void screenshotAsShown(const Road& road, const XWindow& game) {
    const fs::path folder = road.data / "screenshots";
    game.key("key", "F12");
    fs::path shot;
    std::vector<uint8_t> png;
    const bool saved = waitFor([&] {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.path().extension() == ".png") shot = e.path();
        png = shot.empty() ? std::vector<uint8_t>() : bytesOf(shot);
        return wholePng(png);
    }, 60);
    ASSERT_TRUE(saved) << "F12 saved no whole screenshot in " << folder;
    auto be32 = [&](size_t at) { return uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | png[at + 3]; };
    const uint32_t w = be32(16), h = be32(20);  // the IHDR chunk's width and height
    EXPECT_GT(w, h) << "the screenshot is " << w << " x " << h << ", turned against the landscape game";
    std::error_code ec;
    fs::copy_file(shot, uipictures::picturesDir() + "end-to-end-" + road.name + "-6b-f12-screenshot.png",
                  fs::copy_options::overwrite_existing, ec);
}

// The saves page walked by real arrow keys: down to the last row of buttons the page
// scrolls to its save-file line, and back up on the first row it is at its top again, the
// "high scores" heading whole (its text as bright as before the walk).
void savesPageScrolledDownAndBackUp(const Road& road, const XWindow& win, const oui::Image& before) {
    // The heading's line at the top of the score panel.
    auto heading = [](const oui::Image& img) { return countPixels(img, 60, 196, 150, 20, white); };
    const int whole = heading(before);
    EXPECT_GT(whole, 60) << "no heading on the saves page";
    for (int i = 0; i < 3; ++i) win.key("key", "Down");
    // The scroll eases: looked at until it has gone.
    const oui::Image down = lookFor(road, win, "8b-saves-scrolled-down",
                                    [&](const oui::Image& img) { return heading(img) < whole / 2; });
    EXPECT_LT(heading(down), whole / 2) << "the page did not scroll down with the focus";
    for (int i = 0; i < 2; ++i) win.key("key", "Up");
    const oui::Image up = lookFor(road, win, "8c-saves-back-up",
                                  [&](const oui::Image& img) { return heading(img) > whole * 8 / 10; });
    EXPECT_GT(heading(up), whole * 8 / 10) << "back on the first row the heading is still cut";
}

// Controls, keyboard page again: "touch" goes back from T to Space by a real Space press,
// which is also the launcher's confirm key: the pending capture takes it as the binding.
void captureSpaceBackOntoTouch(const Road& road, const XWindow& win, const fs::path& cfg) {
    win.click(415, 111);  // "controls": the keyboard page is still chosen
    win.click(300, 210);  // "touch": waits for a key
    win.key("key", "space");
    EXPECT_TRUE(waitFor([&] { return textOf(cfg).find("\"touch\": \"Space\"") != std::string::npos; }, 60))
        << textOf(cfg);
    lookFor(road, win, "13-space-captured-for-touch", [](const oui::Image&) { return true; });
}

void walkTheRoad(const Road& road) {
    if (!getenv("DISPLAY") || shell("command -v xdotool").empty()) GTEST_SKIP() << "needs X and xdotool";
    // Every step waits for what the screen shows, so the screen must be readable.
    ASSERT_NE(getenv("ORVANTA_E2E_FRAMEBUFFER"), nullptr) << "needs Xvfb's frame buffer file (-fbdir) named in ORVANTA_E2E_FRAMEBUFFER";
    const fs::path launcher = road.program("OrvantaLauncher");
    if (!fs::exists(launcher) || !fs::exists(road.program("orvanta")))
        GTEST_SKIP() << "needs the launcher and the game built";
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
    auto gameLog = [&] { return logOf(logs, "game"); };
    auto gameExits = [&](size_t n) {
        return waitFor([&] { return count(log(), "launcher: game exited with code 0") >= n; }, 90);
    };

    [&] {
        ASSERT_TRUE(waitFor([&] { return log().find("launcher: first frame") != std::string::npos; }, 120));
        const XWindow win = XWindow::find("Orvanta Launcher", 60);
        ASSERT_FALSE(win.id.empty());

        // The wizard: welcome, the copy found beside the launcher, its check, the import.
        auto welcome = [](const oui::Image& img) { return atWizardStage(img, 0); };
        ASSERT_TRUE(welcome(lookFor(road, win, "1-welcome", welcome))) << "the wizard did not open at its welcome";
        win.click(810, 504);  // "next"
        // The search finds the copy beside the launcher.
        ASSERT_TRUE(firstCopyListed(lookFor(road, win, "2-find-your-copy", firstCopyListed)))
            << "the copy beside the launcher was not listed\n" << log();
        win.click(600, 264);  // its row, the first found
        ASSERT_TRUE(importAnywayOffered(lookFor(road, win, "3-check-result", importAnywayOffered)))
            << "the check offered no \"import anyway\"\n" << log();
        // The stand-in's digests are not the known ones: "import anyway".
        win.click(210, 504);
        ASSERT_TRUE(waitFor([&] { return textOf(cfg).find("orvanta.ipa") != std::string::npos; }, 120))
            << "the import was not recorded\n"
            << log();
        EXPECT_TRUE(fs::exists(road.data / "assets" / "title.png"));
        ASSERT_TRUE(atWizardStage(lookFor(road, win, "4-quick-setup", [](const oui::Image& img) { return atWizardStage(img, 3); }), 3))
            << "no quick setup after the import";
        win.click(810, 504);  // "next"
        ASSERT_TRUE(atWizardStage(lookFor(road, win, "5-all-set", [](const oui::Image& img) { return atWizardStage(img, 4); }), 4))
            << "the wizard did not end at its last step";

        // "play": the game starts; a tap on its START leaves the title, so the game
        // writes its save when it is closed.
        ASSERT_TRUE(win.clickUntil(480, 393, [&] { return log().find("launcher: started") != std::string::npos; }, 10))
            << log();
        XWindow game = XWindow::find("^Orvanta$", 90);
        ASSERT_FALSE(game.id.empty()) << "the game's window did not come";
        // The title is up once the game says it became active (a slow start under wine
        // on two cores takes seconds); a tap before that would be lost.
        ASSERT_TRUE(waitFor([&] { return gameLog().find("applicationDidBecomeActive") != std::string::npos; }, 90))
            << gameLog();
        // START, at the bottom of the landscape title, leaves the title for a game: its
        // HUD's green life gauge at the top right shows it.
        auto playing = [](const oui::Image& img) { return countPixels(img, 800, 8, 75, 28, green) > 200; };
        ASSERT_TRUE(game.clickUntil(480, 522, [&] { return playing(game.grab()); }, 15)) << "START started no game";
        lookFor(road, game, "6-game-playing", playing);
        screenshotAsShown(road, game);
        road.close("orvanta", shell("xdotool getwindowpid " + game.id + " 2>/dev/null"));
        ASSERT_TRUE(gameExits(1)) << log();
        EXPECT_TRUE(fs::exists(save)) << "the game wrote no save";
        // Back home, the save's suspended game is offered, and the saves page shows it.
        auto suspendedAtHome = [](const oui::Image& img) { return countPixels(img, 80, 430, 320, 22, pink) > 40; };
        EXPECT_TRUE(suspendedAtHome(lookFor(road, win, "7-home-after-the-game", suspendedAtHome)))
            << "no suspended game on the home page";
        win.click(786, 111);  // "data"
        win.click(885, 165);  // page: saves
        auto suspendedInSaves = [](const oui::Image& img) { return countPixels(img, 600, 225, 160, 20, pink) > 20; };
        const oui::Image saves = lookFor(road, win, "8-saves-page", suspendedInSaves);
        EXPECT_TRUE(suspendedInSaves(saves)) << "the saves page shows no suspended game";
        savesPageScrolledDownAndBackUp(road, win, saves);

        // Controls, keyboard page: "touch" is remapped from Space to T by a real key press.
        win.click(415, 111);  // "controls"
        win.click(885, 165);  // page: controller buttons
        win.click(885, 165);  // page: keyboard
        win.click(300, 210);  // "touch": waits for a key
        win.key("key", "t");
        EXPECT_TRUE(waitFor([&] { return textOf(cfg).find("\"touch\": \"T\"") != std::string::npos; }, 60))
            << textOf(cfg);
        lookFor(road, win, "9-keyboard-remapped", [](const oui::Image&) { return true; });

        // Display: "apply & test" starts the game in preview mode (6 s on the game's clock,
        // which starts with its first frame). Holding T presses the game's pointer: its
        // ring at the centre shrinks.
        win.click(178, 111);  // "display"
        ASSERT_TRUE(win.clickUntil(182, 508, [&] { return count(log(), "launcher: started") >= 2; }, 10)) << log();
        game = XWindow::find("^Orvanta$", 90);
        ASSERT_FALSE(game.id.empty()) << "the test run's window did not come";
        ASSERT_TRUE(waitFor([&] { return count(gameLog(), "host: first frame") >= 2; }, 90)) << gameLog();
        auto runOver = [&] { return count(log(), "launcher: game exited") >= 2; };
        game.key("keydown", "t");
        const oui::Image pressed =
            game.waitToShow([&](const oui::Image& img) { return ringSamples(img, 14) > 50 || runOver(); });
        game.key("keyup", "t");
        const oui::Image released =
            game.waitToShow([&](const oui::Image& img) { return ringSamples(img, 20) > 50 || runOver(); });
        savePicture(road, "10-preview-pointer-pressed-by-t", pressed);
        savePicture(road, "11-preview-pointer-released", released);
        // The title's letters behind the centre glow on a cycle of their own and cross
        // both circles: each ring is told by the same circle with the pointer let go.
        const int pressedSmall = ringSamples(pressed, 14), pressedLarge = ringSamples(pressed, 20);
        const int releasedSmall = ringSamples(released, 14), releasedLarge = ringSamples(released, 20);
        EXPECT_GT(pressedSmall, 40) << "T did not press the game's pointer";
        EXPECT_GT(releasedLarge, 40) << "the pointer's ring did not come back when T was let go";
        EXPECT_GT(pressedSmall - releasedSmall, 30) << "the small ring shows while the pointer is let go too";
        EXPECT_GT(releasedLarge - pressedLarge, 30) << "the large ring shows while the pointer is pressed too";
        // The run ends by itself; the launcher asks whether to keep the display settings.
        ASSERT_TRUE(gameExits(2)) << log();
        EXPECT_NE(log().find("--preview 6"), std::string::npos) << log();
        auto keepAsked = [](const oui::Image& img) { return countPixels(img, 160, 216, 640, 8, pink) > 200; };
        EXPECT_TRUE(keepAsked(lookFor(road, win, "12-keep-these-settings", keepAsked)))
            << "no box asks to keep the settings";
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
