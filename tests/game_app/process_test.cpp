// The game program as a child process, its program folder copied into a temporary
// folder in portable mode (the automatic search looks beside the program and above it,
// so nothing of the build tree can be found): exit codes, config.json, the
// import and the log.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "import/import.h"
#include "support/config.h"
#include "support/fileio.h"
#include "support/log.h"
#include "testkit.h"

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
const char* const kProgram = "orvanta.exe";
#else
const char* const kProgram = "orvanta";
#endif

class GameProcess : public ::testing::Test {
protected:
    ovtest::TempDir tmp;
    std::string dir, data;

    void SetUp() override {
        dir = tmp / "a/b/c/program/";
        data = dir + "data/";
        ov::makeDirs(dir);
        ovtest::copyProgramFolder(dir);
        ASSERT_TRUE(ov::fileExists(dir + kProgram)) << "no " << kProgram << " in " << ovtest::programDir();
        ovtest::writeText(dir + "portable.txt", "");
        SDL_Environment* env = SDL_GetEnvironment();
        SDL_SetEnvironmentVariable(env, "ORVANTA_NO_MESSAGE_BOX", "1", true);
        SDL_SetEnvironmentVariable(env, "SDL_AUDIO_DRIVER", "dummy", true);
        // In a sanitizer build the child's exit code must be its own: the GL
        // driver it unloads at exit leaves allocations the leak checker cannot
        // attribute (the same code is leak-checked in this process's tests).
        SDL_SetEnvironmentVariable(env, "ASAN_OPTIONS", "detect_leaks=0", true);
    }

    // Runs the copied program with `args`; its exit code, or -1000 when it
    // could not start. A program that hangs is ended after three minutes: an import and a
    // start under wine on a busy machine may take most of a minute.
    int run(const std::vector<std::string>& args) {
        std::vector<std::string> text{dir + kProgram};
        text.insert(text.end(), args.begin(), args.end());
        std::vector<const char*> argv;
        for (const auto& s : text) argv.push_back(s.c_str());
        argv.push_back(nullptr);
        SDL_PropertiesID props = SDL_CreateProperties();
        SDL_SetPointerProperty(props, SDL_PROP_PROCESS_CREATE_ARGS_POINTER, argv.data());
        SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDIN_NUMBER, SDL_PROCESS_STDIO_NULL);
        SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDOUT_NUMBER, SDL_PROCESS_STDIO_NULL);
        SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDERR_NUMBER, SDL_PROCESS_STDIO_NULL);
        SDL_Process* p = SDL_CreateProcessWithProperties(props);
        SDL_DestroyProperties(props);
        if (!p) return -1000;
        int code = -1;
        const Uint64 start = SDL_GetTicks();
        while (!SDL_WaitProcess(p, false, &code)) {
            if (SDL_GetTicks() - start > 180000) {
                SDL_KillProcess(p, true);
                SDL_WaitProcess(p, true, &code);
                ADD_FAILURE() << "the game did not end within three minutes";
                break;
            }
            SDL_Delay(20);
        }
        SDL_DestroyProcess(p);
        return code;
    }

    std::string newestLog() {
        std::string best;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(ov::fsPath(data + "logs"), ec)) {
            const std::string p = ov::fromFsPath(e.path());
            if (p > best) best = p;
        }
        return best;
    }
};

TEST_F(GameProcess, InvalidConfigFromTheLauncherGives3AndKeepsTheFile) {
    ov::makeDirs(data);
    ovtest::writeText(data + "config.json", "{\"version\": 2, ");
    EXPECT_EQ(run({"--from-launcher"}), 3);
    EXPECT_EQ(ovtest::readText(data + "config.json"), "{\"version\": 2, ");
    const auto lines = ov::Log::tail(newestLog(), 40);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("Orvanta PC port 0.1.0"), std::string::npos) << lines.front();
    EXPECT_NE(lines.back().find("is invalid (exit 3)"), std::string::npos) << lines.back();
}

TEST_F(GameProcess, NoFilesAndNoCopyGives2AndWritesTheDefaults) {
    EXPECT_EQ(run({}), 2);
    const std::string text = ovtest::readText(data + "config.json");
    EXPECT_NE(text.find("\"version\": 2"), std::string::npos);
    ov::Config c;
    EXPECT_TRUE(c.load(data + "config.json"));
    const auto lines = ov::Log::tail(newestLog(), 40);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("Orvanta PC port 0.1.0"), std::string::npos);
}

TEST_F(GameProcess, ImportAndPreviewGive0WithTheFilesAndTheRecord) {
    const std::string ipa = ovtest::fixtureDir() + "standin/good/orvanta.ipa";
    EXPECT_EQ(run({"--import", ipa, "--preview", "2"}), 0);
    std::vector<std::string> missing;
    EXPECT_TRUE(ov::assetsComplete(data + "assets", &missing)) << missing.size() << " missing";
    ov::Config c;
    ASSERT_TRUE(c.load(data + "config.json"));
    EXPECT_EQ(c.game.dump_source, ipa);
    EXPECT_EQ(c.game.dump_version, "1.0");
    EXPECT_FALSE(ov::fileExists(data + "Documents/orvanta102.dat"));  // a preview never saves
    const auto lines = ov::Log::tail(newestLog(), 400);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("Orvanta PC port 0.1.0"), std::string::npos);
    bool terminated = false;
    for (const auto& l : lines) terminated = terminated || l.find("applicationWillTerminate") != std::string::npos;
    EXPECT_TRUE(terminated);
}

// A version-1 file is read, converted and written back at once as version 2:
// the known settings kept under their new names, "fullscreen" as "borderless",
// the unknown keys gone. (The run then ends for the missing files.)
TEST_F(GameProcess, AVersion1ConfigIsWrittenBackAsVersion2) {
    ov::makeDirs(data);
    ovtest::writeText(data + "config.json",
                      "{\"windowMode\": \"fullscreen\", \"windowScale\": 3, \"musicVolume\": 0.25, "
                      "\"orientation\": \"portrait\", \"gamepad\": false, \"oldKey\": 7}");
    EXPECT_EQ(run({}), 2);
    const std::string text = ovtest::readText(data + "config.json");
    EXPECT_NE(text.find("\"version\": 2"), std::string::npos) << text;
    EXPECT_EQ(text.find("windowMode"), std::string::npos) << text;
    EXPECT_EQ(text.find("oldKey"), std::string::npos) << text;
    ov::Config c;
    ASSERT_TRUE(c.load(data + "config.json"));
    EXPECT_EQ(c.display.mode, "borderless");
    EXPECT_EQ(c.display.window_scale, 3);
    EXPECT_FLOAT_EQ(c.audio.music, 0.25f);
    EXPECT_EQ(c.game.orientation, "portrait");
    EXPECT_FALSE(c.input.gamepad.enabled);
    bool logged = false;
    for (const auto& l : ov::Log::tail(newestLog(), 40))
        logged = logged || l.find("config: migrated version-1 settings") != std::string::npos;
    EXPECT_TRUE(logged);
}

// With the game files in place but no window to be had, the program says why
// and ends with 1.
TEST_F(GameProcess, NoWindowGives1AndSaysWhy) {
    ASSERT_TRUE(ov::importDump(ovtest::fixtureDir() + "standin/good/orvanta.ipa", data + "assets").ok);
    SDL_Environment* env = SDL_GetEnvironment();
    const char* was = SDL_GetEnvironmentVariable(env, "SDL_VIDEO_DRIVER");
    const std::string before = was ? was : "";
    SDL_SetEnvironmentVariable(env, "SDL_VIDEO_DRIVER", "no-such-driver", true);
    const int code = run({});
    if (was)
        SDL_SetEnvironmentVariable(env, "SDL_VIDEO_DRIVER", before.c_str(), true);
    else
        SDL_UnsetEnvironmentVariable(env, "SDL_VIDEO_DRIVER");
    EXPECT_EQ(code, 1);
    const auto lines = ov::Log::tail(newestLog(), 40);
    ASSERT_FALSE(lines.empty());
    bool said = false;
    for (const auto& l : lines) said = said || l.find("Orvanta: ") != std::string::npos;
    EXPECT_TRUE(said) << lines.back();
    EXPECT_FALSE(ov::fileExists(data + "Documents/orvanta102.dat"));
}

}  // namespace
