// The launcher started where a player has it, with a copy imported, and asked to play at
// once ("--play"): the game beside it must start as its own child, share its data folder
// and report its end back to it. Natively from the program folder as built; under wine
// (in the end-to-end stage) from the Windows package unpacked into a fresh folder.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <SDL3/SDL.h>

#include "import/import.h"
#include "support/fileio.h"
#include "testkit.h"
#include "windows_package.h"

namespace {

namespace fs = std::filesystem;

// Every log line so far of one writer ("launcher" or "game") in the data folder.
std::string logsOf(const fs::path& data, const std::string& writer) {
    return ovtest::logLinesOf((data / "logs").string(), writer);
}

using ovtest::waitFor;

// The first process whose parent is `parent` and whose program is `program`; 0 when none.
int childRunning(int parent, const fs::path& program) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        const std::string pid = e.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::vector<uint8_t> stat;
        if (!ov::readFile(e.path().string() + "/stat", stat)) continue;
        const std::string text(stat.begin(), stat.end());
        // "pid (name) state ppid ...": the name may hold spaces, so read after its ')'.
        const size_t close = text.rfind(')');
        if (close == std::string::npos || close + 4 >= text.size()) continue;
        if (std::atoi(text.c_str() + close + 4) != parent) continue;
        std::error_code linkError;
        if (fs::equivalent(fs::read_symlink(e.path() / "exe", linkError), program, linkError)) return std::stoi(pid);
    }
    return 0;
}

// Where the programs are and how they are started.
struct Place {
    fs::path folder, data;
    bool wine = false;
    std::vector<std::pair<std::string, std::string>> environment;
};

void playFrom(const Place& place) {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    const std::string ext = place.wine ? ".exe" : "";
    const fs::path launcher = place.folder / ("OrvantaLauncher" + ext), game = place.folder / ("orvanta" + ext);
    ASSERT_TRUE(fs::is_regular_file(launcher)) << launcher;
    ASSERT_TRUE(fs::is_regular_file(game)) << game;

    // A copy imported into the data folder's assets the way the launcher imports one.
    const ov::ImportReport imported = ov::importDumpChecked(
        ovtest::fixtureDir() + "game_standin/plausible/orvanta.app", (place.data / "assets").string(), true, {}, nullptr);
    ASSERT_TRUE(imported.ok) << imported.message;

    std::vector<std::string> args;
    if (place.wine) args.push_back("wine");
    args.push_back(launcher.string());
    if (place.wine) args.push_back("--portable");
    args.push_back("--play");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    SDL_Environment* env = SDL_CreateEnvironment(true);
    ASSERT_NE(env, nullptr);
    // The child's own leak report would count the GL driver's allocations at its exit.
    SDL_SetEnvironmentVariable(env, "ASAN_OPTIONS", "detect_leaks=0", true);
    SDL_SetEnvironmentVariable(env, "SDL_AUDIO_DRIVER", "dummy", true);
    for (const auto& [name, value] : place.environment) SDL_SetEnvironmentVariable(env, name.c_str(), value.c_str(), true);
    SDL_PropertiesID props = SDL_CreateProperties();
    SDL_SetPointerProperty(props, SDL_PROP_PROCESS_CREATE_ARGS_POINTER, (void*)argv.data());
    SDL_SetPointerProperty(props, SDL_PROP_PROCESS_CREATE_ENVIRONMENT_POINTER, env);
    SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDOUT_NUMBER, SDL_PROCESS_STDIO_NULL);
    SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDERR_NUMBER, SDL_PROCESS_STDIO_NULL);
    // Started from a working folder that holds nothing, so only the program folder can
    // give the launcher what it looks for (its fonts are also looked for in "res/fonts/").
    ovtest::TempDir elsewhere;
    std::error_code ec;
    const fs::path was = fs::current_path(ec);
    fs::current_path(ov::fsPath(elsewhere.path()), ec);
    SDL_Process* proc = SDL_CreateProcessWithProperties(props);
    fs::current_path(was, ec);
    SDL_DestroyProperties(props);
    SDL_DestroyEnvironment(env);
    ASSERT_NE(proc, nullptr) << SDL_GetError();
    const int launcherPid = int(SDL_GetNumberProperty(SDL_GetProcessProperties(proc), SDL_PROP_PROCESS_PID_NUMBER, 0));
    auto launcherLog = [&] { return logsOf(place.data, "launcher"); };

    [&] {
        // The launcher starts the program beside it, and that program runs the game on
        // the same data folder (its log is there, and the imported copy is found).
        ASSERT_TRUE(waitFor([&] { return launcherLog().find("launcher: started ") != std::string::npos; }, 90))
            << launcherLog();
        const std::string log = launcherLog();
        const std::string started = log.substr(log.find("launcher: started "));
        EXPECT_NE(started.find("orvanta" + ext + " --from-launcher"), std::string::npos) << started;
        if (!place.wine) {
            EXPECT_NE(started.find(game.string() + " --from-launcher"), std::string::npos) << started;
        }
        ASSERT_TRUE(waitFor(
            [&] { return logsOf(place.data, "game").find("applicationDidBecomeActive") != std::string::npos; }, 90))
            << logsOf(place.data, "game");

        // It is the launcher's own child: the system says so natively, and the launcher
        // learns how it ended, which only the process that started it can.
        if (place.wine) {
            std::system("wine taskkill /im orvanta.exe >/dev/null 2>&1");
        } else {
            const int child = childRunning(launcherPid, game);
            ASSERT_NE(child, 0) << "no " << game << " runs as a child of the launcher";
            kill(child, SIGTERM);
        }
        EXPECT_TRUE(waitFor([&] { return launcherLog().find("launcher: game exited with code 0") != std::string::npos; },
                            40))
            << launcherLog();
    }();

    // Nothing the program folder should hold was missing, and nothing untrue was said.
    const std::string all = launcherLog() + logsOf(place.data, "game");
    EXPECT_EQ(all.find("OFL font missing"), std::string::npos) << all;
    EXPECT_EQ(all.find("was not found next to the launcher"), std::string::npos) << all;
    EXPECT_EQ(all.find("cannot read the original executable"), std::string::npos) << all;

    if (place.wine) {
        std::system("wine taskkill /im orvanta.exe >/dev/null 2>&1");
        std::system("wine taskkill /im OrvantaLauncher.exe >/dev/null 2>&1");
        if (!waitFor([&] { return SDL_WaitProcess(proc, false, nullptr); }, 20)) SDL_KillProcess(proc, true);
    } else {
        if (const int child = childRunning(launcherPid, game)) kill(child, SIGKILL);
        SDL_KillProcess(proc, false);
    }
    int code = -1;
    SDL_WaitProcess(proc, true, &code);
    SDL_DestroyProcess(proc);
    if (!place.wine) {
        EXPECT_EQ(code, 0);  // a termination request is a normal end
    }
}

// In the ordinary test run: the folder as built, with a fresh data folder of the kind a
// Linux user gets (under XDG_DATA_HOME), so the folder itself is left as it was.
TEST(ProgramFolder, PlayStartsTheGameBesideTheLauncherAsItsChild) {
    ovtest::TempDir dataHome;
    playFrom(Place{ov::fsPath(ovtest::programDir()), ov::fsPath(dataHome / "OrvantaPort"), false,
                   {{"XDG_DATA_HOME", dataHome.path()}}});
}

// In the wine end-to-end stage (ORVANTA_E2E_WINE names the Windows build folder): the
// package unpacked into a fresh folder, in portable mode there.
TEST(EndToEnd, PlayFromTheUnpackedPackageUnderWine) {
    const char* winBuild = getenv("ORVANTA_E2E_WINE");
    if (!getenv("ORVANTA_E2E") || !winBuild) GTEST_SKIP() << "runs in the wine stage with ORVANTA_E2E_WINE set";
    if (std::system("command -v wine >/dev/null") != 0) GTEST_SKIP() << "needs wine";
    ovtest::TempDir unpacked;
    const fs::path folder = ovtest::unpackWindowsPackage(ov::fsPath(winBuild), ov::fsPath(unpacked.path()));
    ASSERT_FALSE(folder.empty());
    playFrom(Place{folder, folder / "data", true, {}});
}

}  // namespace
#endif
