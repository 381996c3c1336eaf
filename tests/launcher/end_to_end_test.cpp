// The launcher as a real process in its own portable folder, driven by real X input
// (xdotool): the whole wizard against the stand-in .ipa found next to it, the import, the
// quick setup and "play", which starts the real game; the game is ended and the launcher
// takes the run back. Linux under Xvfb only.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <SDL3/SDL.h>

#include "support/fileio.h"
#include "testkit.h"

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

// Every launcher log line so far.
std::string launcherLog(const fs::path& logs) {
    std::string all;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(logs, ec))
        if (e.path().filename().string().rfind("launcher-", 0) == 0) all += ovtest::readText(e.path().string());
    return all;
}

bool waitFor(const std::function<bool()>& done, double seconds) {
    const Uint64 end = SDL_GetTicks() + Uint64(seconds * 1000);
    while (SDL_GetTicks() < end) {
        if (done()) return true;
        SDL_Delay(200);
    }
    return done();
}

// A real pointer click at canvas (x, y): the window is 960 x 640, so canvas and window
// pixels agree. (Xvfb has no window manager: key presses do not reach a window reliably.)
void click(const std::string& window, int x, int y) {
    shell("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    SDL_Delay(600);
}

}  // namespace

TEST(EndToEnd, WizardImportPlayAndBackWithRealXInput) {
    // Its clicks follow the launcher's own pace, so it runs alone (tools/test.sh sets
    // ORVANTA_E2E for a stage of its own), never beside a parallel test run.
    if (!getenv("ORVANTA_E2E")) GTEST_SKIP() << "runs alone with ORVANTA_E2E=1";
    if (!getenv("DISPLAY") || shell("command -v xdotool").empty()) GTEST_SKIP() << "needs X and xdotool";
    const fs::path built = ov::fsPath(ovtest::buildDir());
    const fs::path launcher = built / "launcher" / "OrvantaLauncher", game = built / "game" / "orvanta";
    if (!fs::exists(launcher) || !fs::exists(game)) GTEST_SKIP() << "needs OrvantaLauncher and orvanta built";
    ovtest::TempDir dir;
    const fs::path here = ov::fsPath(dir.path());
    fs::copy_file(launcher, here / "OrvantaLauncher");
    fs::copy_file(game, here / "orvanta");
    if (fs::exists(built / "launcher" / "fonts"))
        fs::copy(built / "launcher" / "fonts", here / "fonts", fs::copy_options::recursive);
    ASSERT_EQ(std::system(("python3 '" + ovtest::sourceDir() + "tools/make_standin_app.py' --game plausible --ipa '" +
                           (here / "orvanta.ipa").string() + "' >/dev/null")
                              .c_str()),
              0);
    SDL_setenv_unsafe("ASAN_OPTIONS", "detect_leaks=0", 1);
    const std::string exe = (here / "OrvantaLauncher").string();
    const char* argv[] = {exe.c_str(), "--portable", nullptr};
    SDL_PropertiesID props = SDL_CreateProperties();
    SDL_SetPointerProperty(props, SDL_PROP_PROCESS_CREATE_ARGS_POINTER, (void*)argv);
    SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDOUT_NUMBER, SDL_PROCESS_STDIO_NULL);
    SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDERR_NUMBER, SDL_PROCESS_STDIO_NULL);
    SDL_Process* proc = SDL_CreateProcessWithProperties(props);
    SDL_DestroyProperties(props);
    ASSERT_NE(proc, nullptr) << SDL_GetError();
    const fs::path logs = here / "data" / "logs";
    bool ok = waitFor([&] { return launcherLog(logs).find("launcher: first frame") != std::string::npos; }, 60);
    const std::string win = shell("xdotool search --name 'Orvanta Launcher' | head -1");
    EXPECT_TRUE(ok && !win.empty());
    if (ok && !win.empty()) {
        click(win, 810, 504);  // welcome: "next"
        SDL_Delay(3000);       // the search finds the copy beside the launcher
        click(win, 600, 264);  // its row
        SDL_Delay(3000);
        // The stand-in's digests are not the known ones: "import anyway" (a no-op when verified).
        click(win, 210, 504);
        const fs::path cfg = here / "data" / "config.json";
        ok = waitFor([&] { return ovtest::readText(cfg.string()).find("orvanta.ipa") != std::string::npos; }, 60);
        EXPECT_TRUE(ok) << "the import was not recorded";
        EXPECT_TRUE(fs::exists(here / "data" / "assets" / "title.png"));
        SDL_Delay(1500);
        click(win, 810, 504);  // quick setup: "next"
        SDL_Delay(1000);
        click(win, 480, 393);  // all set: "play"
        ok = waitFor([&] { return launcherLog(logs).find("launcher: started") != std::string::npos; }, 30);
        EXPECT_TRUE(ok) << launcherLog(logs);
        // Polled, never "--sync": that waits for ever when the game's window does not come.
        std::string pid;
        waitFor([&] {
            pid = shell("xdotool search --name '^Orvanta$' getwindowpid 2>/dev/null | head -1");
            return !pid.empty();
        }, 30);
        EXPECT_FALSE(pid.empty());
        if (!pid.empty()) {
            SDL_Delay(3000);
            kill(std::stoi(pid), SIGTERM);  // the game ends normally on a quit request
            ok = waitFor(
                [&] { return launcherLog(logs).find("launcher: game exited with code 0") != std::string::npos; }, 30);
            EXPECT_TRUE(ok) << launcherLog(logs);
        }
    }
    SDL_KillProcess(proc, false);
    int code = -1;
    SDL_WaitProcess(proc, true, &code);
    SDL_DestroyProcess(proc);
    EXPECT_EQ(code, 0);
}
#endif
