// The launcher program as a real process (under wine for the .exe): it starts, draws its first
// frame and, on Linux, ends on a termination request with its window geometry saved.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <SDL3/SDL.h>

#include "support/fileio.h"
#include "support/process.h"
#include "testkit.h"

#if defined(__SANITIZE_ADDRESS__)
#define OV_ASAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OV_ASAN_BUILD 1
#endif
#endif

namespace {

#ifdef _WIN32
const char* kExe = "OrvantaLauncher.exe";
#else
const char* kExe = "OrvantaLauncher";
#endif

// The first line of the run's log that holds `text`, or an empty string.
std::string findLogLine(const std::string& logs, const std::string& text) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(ov::fsPath(logs), ec)) {
        std::vector<uint8_t> bytes;
        if (!ov::readFile(ov::fromFsPath(e.path()), bytes)) continue;
        const std::string s(bytes.begin(), bytes.end());
        const size_t at = s.find(text);
        if (at != std::string::npos) return s.substr(at, s.find('\n', at) - at);
    }
    return "";
}

}  // namespace

TEST(LauncherProgram, StartsDrawsItsFirstFrameAndEnds) {
#ifndef _WIN32
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
#endif
    namespace fs = std::filesystem;
    // The program folder as built, copied whole into a folder of its own and run in portable
    // mode there, so nothing outside the test folder is touched.
    ASSERT_TRUE(fs::exists(ov::fsPath(ovtest::programDir() + kExe)));
    ovtest::TempDir dir;
    ovtest::copyProgramFolder(dir.path());

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OV_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(OV_TEST_ASAN)
    // In a sanitizer build the launcher's own exit would report the GL driver's allocations.
    SDL_setenv_unsafe("ASAN_OPTIONS", "detect_leaks=0", 1);
#endif
    const std::string exe = dir / kExe;
    const char* argv[] = {exe.c_str(), "--portable", nullptr};
    SDL_Process* proc = ov::spawnProcess(argv);
    ASSERT_NE(proc, nullptr) << SDL_GetError();
    const std::string logs = dir / "data/logs";
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (line.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        line = findLogLine(logs, "launcher: first frame after ");
        int code = 0;
        if (line.empty() && SDL_WaitProcess(proc, false, &code)) {
            ADD_FAILURE() << "the launcher ended early with code " << code;
            break;
        }
    }
    EXPECT_FALSE(line.empty()) << "no first frame logged";
    EXPECT_TRUE(findLogLine(logs, "oui: OFL font missing").empty());
    SDL_KillProcess(proc, false);
    int code = -1;
    SDL_WaitProcess(proc, true, &code);
    SDL_DestroyProcess(proc);
#ifndef _WIN32
    // A termination request is a close request: a normal end that saves the window geometry.
    EXPECT_EQ(code, 0);
    EXPECT_NE(ovtest::readText(dir / "data/config.json").find("\"window_w\""), std::string::npos);
#endif
    std::printf("%s\n", line.c_str());
}
