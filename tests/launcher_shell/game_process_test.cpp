// Starting the game program and watching it: the stand-in game records its
// arguments and working folder, ends with a chosen code or signal, or waits
// for a file, so every row of the exit table is reached with a real child.
#include <gtest/gtest.h>

#include <SDL3/SDL_error.h>

#include <filesystem>
#include <string>
#include <vector>

#include "log_capture.h"
#include "shell/exit_reaction.h"
#include "shell/game_process.h"
#include "shell/program_names.h"
#include "shell_testing.h"
#include "support/fileio.h"
#include "support/paths.h"
#include "testkit.h"

namespace {

using shelltest::standinGame;
using shelltest::waitUntil;

// Splits on '\n'. A trailing newline adds no empty last line, and empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Uses the error_code overload, so a failure gives an empty path instead of throwing.
std::string currentFolder() {
    std::error_code ec;
    return ov::fromFsPath(std::filesystem::current_path(ec));
}

// Runs the stand-in to its end and returns how it ended.
ol::GameExit runToEnd(ol::GameProcess& game, const std::vector<std::string>& extra) {
    // The start error text is printed if start fails. The result of lastExit is returned even if
    // the run timed out.
    std::string error;
    EXPECT_TRUE(game.start(extra, error)) << error;
    EXPECT_TRUE(waitUntil([&] { return game.finished(); })) << "the run never ended";
    return game.lastExit();
}

TEST(ShellGameProcess, ArgumentListOrder) {
    using V = std::vector<std::string>;
    // The program name comes first, then --from-launcher, then --portable when the second argument
    // is true, then the extra arguments.
    EXPECT_EQ(ol::gameArguments("g", false, {}), (V{"g", "--from-launcher"}));
    EXPECT_EQ(ol::gameArguments("g", true, ol::previewArguments()),
              (V{"g", "--from-launcher", "--portable", "--preview", "6"}));
}

TEST(ShellGameProcess, ProgramsLiveInTheLaunchersFolder) {
    EXPECT_EQ(ol::GameProcess::gameExe(), ov::Paths::exeDir() + ol::gameProgramName());
    // Both programs are looked up in the folder of the running executable.
    EXPECT_EQ(ol::GameProcess::launcherExe(), ov::Paths::exeDir() + ol::launcherProgramName());
#ifdef _WIN32
    EXPECT_STREQ(ol::gameProgramName(), "orvanta.exe");
#else
    EXPECT_STREQ(ol::gameProgramName(), "orvanta");
#endif
}

TEST(ShellGameProcess, ChildGetsItsArgumentsAndTheLaunchersFolder) {
    ovtest::TempDir tmp;
    const std::string record = tmp / "args.txt";
    ol::GameProcess game(standinGame());
    ovtest::LogCapture log;
    const ol::GameExit exit = runToEnd(game, {"--record=" + record, "--preview", "6"});
    EXPECT_EQ(exit.code, 0);
    EXPECT_FALSE(exit.waitFailed);
    // The record holds only the arguments after the program name, then the child's working folder,
    // which matches the test's own current folder.
    const std::vector<std::string> expected{"arg:--from-launcher", "arg:--record=" + record, "arg:--preview", "arg:6",
                                            "cwd:" + currentFolder()};
    EXPECT_EQ(lines(ovtest::readText(record)), expected);
    // The logged command line joins the program and its arguments with spaces, with one after the
    // last.
    EXPECT_TRUE(log.contains("launcher: started " + standinGame() + " --from-launcher --record=" + record +
                             " --preview 6 "));
    EXPECT_TRUE(log.contains("launcher: game exited with code 0"));
}

TEST(ShellGameProcess, PortableModeAddsItsFlagBeforeTheExtras) {
    ovtest::TempDir tmp;
    const std::string record = tmp / "args.txt";
    // Portable mode is forced before the GameProcess is made and reset right after the run, so
    // later tests are not portable.
    ov::Paths::forcePortable(true);
    ol::GameProcess game(standinGame());
    runToEnd(game, {"--record=" + record});
    ov::paths_seam::resetForTests();
    const std::vector<std::string> got = lines(ovtest::readText(record));
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0], "arg:--from-launcher");
    EXPECT_EQ(got[1], "arg:--portable");
    // --portable sits between --from-launcher and the extra arguments.
    EXPECT_EQ(got[2], "arg:--record=" + record);
}

struct ExitRow {
    std::string arg;
    bool testRun;
    // 1000 cannot occur as a real code here; it marks the rows where only the sign is checked.
    int code;  // expected; 1000: any negative code (a fault or a signal)
    ol::ExitReaction reaction;
};

TEST(ShellGameProcess, ExitTableWithARealChild) {
    using R = ol::ExitReaction;
    // Code 0 gives None normally but KeepSettings on a test run. Codes 2 and 3 map to their own
    // reactions; 1 and 7 are crashes.
    const ExitRow rows[] = {
        {"--exit=0", false, 0, R::None},
        {"--exit=0", true, 0, R::KeepSettings},
        {"--exit=1", false, 1, R::Crash},
        {"--exit=2", true, 2, R::FilesMissing},
        {"--exit=3", false, 3, R::ConfigError},
        {"--exit=7", true, 7, R::Crash},
        {"--signal=15", false, 1000, R::Crash},
    };
    // One GameProcess serves every row. Each runToEnd consumes the previous end, so the next start
    // is accepted.
    ol::GameProcess game(standinGame());
    for (const ExitRow& row : rows) {
        const ol::GameExit exit = runToEnd(game, {row.arg});
        // The exact negative value for a signal depends on the platform, so only its sign is
        // checked.
        if (row.code == 1000) EXPECT_LT(exit.code, 0) << row.arg;
        else EXPECT_EQ(exit.code, row.code) << row.arg;
        EXPECT_EQ(ol::exitReaction(exit, row.testRun), row.reaction) << row.arg;
    }
}

TEST(ShellGameProcess, OneRunAtATimeAndEachEndSeenOnce) {
    ovtest::TempDir tmp;
    const std::string release = tmp / "release";
    const std::string second = tmp / "second.txt";
    ol::GameProcess game(standinGame());
    std::string error;
    ASSERT_TRUE(game.start({"--wait-for=" + release}, error)) << error;
    EXPECT_TRUE(game.running());
    // While a run is going, a second start is refused with this message and spawns nothing.
    EXPECT_FALSE(game.start({"--record=" + second}, error));
    EXPECT_EQ(error, "the game is already running");
    EXPECT_FALSE(game.finished());
    ovtest::writeText(release, "go");
    ASSERT_TRUE(waitUntil([&] { return game.finished(); }));
    EXPECT_FALSE(game.running());
    // finished is true only on the first call after the end.
    EXPECT_FALSE(game.finished()) << "an end is reported once";
    EXPECT_FALSE(ov::fileExists(second)) << "a second game was started";
    // The next run starts cleanly after the first was consumed.
    runToEnd(game, {"--exit=3"});
    EXPECT_EQ(game.lastExit().code, 3);
}

TEST(ShellGameProcess, MissingProgramSaysWhere) {
    ovtest::TempDir tmp;
    // The path points into an empty temporary folder, so there is no program to start.
    ol::GameProcess game(tmp / ol::gameProgramName());
    std::string error;
    EXPECT_FALSE(game.start({}, error));
    EXPECT_EQ(error, std::string(ol::gameProgramName()) + " was not found next to the launcher");
    EXPECT_FALSE(game.running());
    EXPECT_FALSE(game.finished());
}

// Fails the way SDL does: it sets SDL's error and returns null. start passes that text on as its
// error.
SDL_Process* refuseSpawn(const char* const*) {
    SDL_SetError("the system refused: access denied");
    return nullptr;
}

TEST(ShellGameProcess, RefusedStartGivesTheSystemsReason) {
    ol::GameProcess::Ops ops;
    ops.spawn = refuseSpawn;
    ol::GameProcess::setOpsForTests(ops);
    ol::GameProcess game(standinGame());
    std::string error;
    EXPECT_FALSE(game.start({}, error));
    // The test ops are removed before the checks, so later tests use the real spawn.
    ol::GameProcess::setOpsForTests({});
    EXPECT_EQ(error, "the system refused: access denied");
    EXPECT_FALSE(game.running());
}

// Only its address is used, as a non-null process handle.
int gFakeHandle;
SDL_Process* fakeSpawn(const char* const*) { return reinterpret_cast<SDL_Process*>(&gFakeHandle); }
// Writes 0 to the code and then fails, so the test proves the code is not trusted after a failed
// wait.
bool failingWait(SDL_Process*, int* code) {
    *code = 0;
    SDL_SetError("waitpid: no child processes");
    return false;
}
// The handle is not a real process, so destroying it does nothing.
void keepHandle(SDL_Process*) {}

// A wait that fails must never read as a clean exit with code 0.
TEST(ShellGameProcess, FailedWaitIsACrashNeverCodeZero) {
    ol::GameProcess::Ops ops;
    ops.spawn = fakeSpawn;
    ops.wait = failingWait;
    ops.destroy = keepHandle;
    ol::GameProcess::setOpsForTests(ops);
    ovtest::LogCapture log;
    ol::GameProcess game(standinGame());
    const ol::GameExit exit = runToEnd(game, {});
    ol::GameProcess::setOpsForTests({});
    EXPECT_TRUE(exit.waitFailed);
    // The failed wait turns into a nonzero code, which both kinds of run treat as a crash.
    EXPECT_NE(exit.code, 0);
    EXPECT_EQ(ol::exitReaction(exit, false), ol::ExitReaction::Crash);
    EXPECT_EQ(ol::exitReaction(exit, true), ol::ExitReaction::Crash);
    EXPECT_TRUE(log.contains("launcher: waiting for the game failed: waitpid: no child processes"));
    EXPECT_FALSE(log.contains("game exited with code 0"));
}

// The launcher ends while the game runs: the watcher is detached and finishes
// on its own, writing only into state it shares (checked by the sanitizers).
TEST(ShellGameWatcher, DetachedWatcherOutlivesItsOwner) {
    ovtest::TempDir tmp;
    const std::string release = tmp / "release";
    ovtest::LogCapture log;
    {
        // Held by unique_ptr so it is destroyed at the scope's end while the child still waits.
        auto game = std::make_unique<ol::GameProcess>(standinGame());
        std::string error;
        ASSERT_TRUE(game->start({"--wait-for=" + release, "--exit=0"}, error)) << error;
        // One watcher is counted for the running child.
        EXPECT_EQ(ol::GameProcess::watchersAlive(), 1);
    }  // destroyed while the game runs
    ovtest::writeText(release, "go");
    // After the release the child exits, the detached watcher logs the end and stops, and the
    // count returns to 0.
    EXPECT_TRUE(waitUntil([] { return ol::GameProcess::watchersAlive() == 0; }));
    EXPECT_TRUE(waitUntil([&] { return log.contains("launcher: game exited with code 0"); }));
}

}  // namespace
