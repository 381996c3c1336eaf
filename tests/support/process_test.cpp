/*
 * Tests ov::spawnProcess against real processes and through a creation seam. One test relaunches
 * this test binary, located via SDL_GetBasePath, with a gtest filter for the disabled flooding
 * test, then polls it under a deadline and checks its exit code and JSON report. Others check that
 * a missing program or an empty argument list yields null with an SDL error. The last swaps in
 * recordCreate, which copies the requested properties into gSeen and fails, so no child runs.
 */
#include "support/process.h"

#include "support/fileio.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <SDL3/SDL_error.h>
#include <SDL3/SDL_filesystem.h>
#include <SDL3/SDL_properties.h>
#include <SDL3/SDL_timer.h>

#include <cstdio>
#include <string>

namespace {

// Run only as a child of the tests below (the parent names it in --gtest_filter):
// it floods its standard output and error, far beyond a pipe's buffer, so a
// child whose streams were not discarded would block and never finish.
TEST(ProcessChild, DISABLED_FloodOutput) {
    // Each stream receives 64 blocks of 4096 bytes, 256 KiB in all.
    const std::string block(4096, 'o');
    for (int i = 0; i < 64; ++i) {
        std::fwrite(block.data(), 1, block.size(), stdout);
        std::fwrite(block.data(), 1, block.size(), stderr);
    }
    std::fflush(stdout);
}

// Without a base path from SDL the bare program name is returned.
std::string selfPath() {
    const char* base = SDL_GetBasePath();
    std::string p = base ? base : "";
#ifdef _WIN32
    return p + "support_tests.exe";
#else
    return p + "support_tests";
#endif
}

// Waits up to `seconds` for the child; kills it when it does not end.
bool waitWithTimeout(SDL_Process* proc, int seconds, int* exitCode) {
    // Polls without blocking every 20 ms; after the deadline the child is killed and then waited
    // on blockingly, so exitCode is filled and the process can be destroyed.
    const Uint64 deadline = SDL_GetTicks() + static_cast<Uint64>(seconds) * 1000;
    while (SDL_GetTicks() < deadline) {
        if (SDL_WaitProcess(proc, false, exitCode)) return true;
        SDL_Delay(20);
    }
    SDL_KillProcess(proc, true);
    SDL_WaitProcess(proc, true, exitCode);
    return false;
}

TEST(Process, ChildRunsWithDiscardedStreams) {
    const std::string self = selfPath();
    ASSERT_TRUE(ov::fileExists(self)) << self;
    ovtest::TempDir tmp;
    const std::string report = tmp / "child.json";
    const std::string filter = "--gtest_filter=ProcessChild.DISABLED_FloodOutput";
    const std::string output = "--gtest_output=json:" + report;
    // The disabled flag is needed because the filter alone still skips DISABLED_ tests; the report
    // is written only if the child ran to its end.
    const char* argv[] = {self.c_str(), filter.c_str(), "--gtest_also_run_disabled_tests",
                          output.c_str(), nullptr};
    SDL_Process* proc = ov::spawnProcess(argv);
    ASSERT_NE(proc, nullptr) << SDL_GetError();
    int exitCode = -1;
    EXPECT_TRUE(waitWithTimeout(proc, 60, &exitCode)) << "the child blocked on its output";
    SDL_DestroyProcess(proc);
    EXPECT_EQ(exitCode, 0);
    // The child got to its end and wrote its report.
    EXPECT_NE(ovtest::readText(report).find("FloodOutput"), std::string::npos);
}

TEST(Process, MissingProgram) {
    ovtest::TempDir tmp;
#ifdef _WIN32
    const std::string missing = tmp / "no-such-program.exe";
#else
    const std::string missing = tmp / "no-such-program";
#endif
    const char* argv[] = {missing.c_str(), nullptr};
    // Cleared first so the final check shows the error came from this spawn.
    SDL_ClearError();
    SDL_Process* proc = ov::spawnProcess(argv);
    EXPECT_EQ(proc, nullptr);
    if (proc) {
        SDL_WaitProcess(proc, true, nullptr);
        SDL_DestroyProcess(proc);
    }
    EXPECT_STRNE(SDL_GetError(), "");
}

TEST(Process, EmptyArgumentList) {
    const char* none[] = {nullptr};
    EXPECT_EQ(ov::spawnProcess(none), nullptr);
    EXPECT_EQ(ov::spawnProcess(nullptr), nullptr);
}

// The seam sees what SDL would be asked for.
struct Seen {
    void* args = nullptr;
    Sint64 in = -1, out = -1, err = -1;
    bool hasDir = false, hasEnv = false;
} gSeen;

// Returns null with an error set, so spawnProcess sees a failed creation and no child starts.
SDL_Process* recordCreate(SDL_PropertiesID props) {
    gSeen.args = SDL_GetPointerProperty(props, SDL_PROP_PROCESS_CREATE_ARGS_POINTER, nullptr);
    gSeen.in = SDL_GetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDIN_NUMBER, -1);
    gSeen.out = SDL_GetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDOUT_NUMBER, -1);
    gSeen.err = SDL_GetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDERR_NUMBER, -1);
    gSeen.hasEnv = SDL_HasProperty(props, SDL_PROP_PROCESS_CREATE_ENVIRONMENT_POINTER);
    SDL_SetError("seam");
    return nullptr;
}

TEST(Process, AsksForNullStreamsAndInheritsTheRest) {
    const char* argv[] = {"prog", "--from-launcher", nullptr};
    ov::setCreateProcessFnForTests(recordCreate);
    SDL_Process* proc = ov::spawnProcess(argv);
    // Restored before the checks so later tests create real processes.
    ov::setCreateProcessFnForTests(nullptr);
    EXPECT_EQ(proc, nullptr);
    // The caller's argv array is handed on as is.
    EXPECT_EQ(gSeen.args, static_cast<void*>(argv));
    EXPECT_EQ(gSeen.in, SDL_PROCESS_STDIO_NULL);
    EXPECT_EQ(gSeen.out, SDL_PROCESS_STDIO_NULL);
    EXPECT_EQ(gSeen.err, SDL_PROCESS_STDIO_NULL);
    EXPECT_FALSE(gSeen.hasEnv);
}

}  // namespace
