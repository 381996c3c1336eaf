// System file dialogs: every answer is routed with the pick of its own
// request, one dialog at a time, and a failure hands over to the built-in
// browser. First through the seam (any thread, any order), then through
// SDL's real zenity dialogs with a fake zenity first on PATH.
#include <gtest/gtest.h>

#include <SDL3/SDL_hints.h>
#include <SDL3/SDL_stdinc.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "log_capture.h"
#include "shell/file_dialogs.h"
#include "shell_testing.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

using ol::Pick;
using shelltest::waitUntil;

// One show request as the seam received it. It keeps the callback and userdata that must be called
// back to route the answer.
struct Shown {
    ol::DialogOptions opts;
    SDL_DialogFileCallback callback;
    void* userdata;
};
// Cleared by each ShowSeam. Entries follow the order of the open calls that reached the show
// function; a refused open adds nothing.
std::vector<Shown> gShown;
// When true, recordShow answers with a null list before returning, so the answer arrives while
// open is still running.
bool gFailAtOnce = false;

// Stands in for SDL's show call through the seam. The window argument is ignored, and each call is
// recorded in order, so a test can answer it later from any thread.
void recordShow(const ol::DialogOptions& opts, SDL_DialogFileCallback callback, void* userdata, SDL_Window*) {
    gShown.push_back({opts, callback, userdata});
    if (gFailAtOnce) callback(userdata, nullptr, -1);  // SDL may answer inside the call
}

// Installs recordShow and resets the shared state for one test. The destructor passes nullptr, so
// later tests such as FakeZenity are not routed through the seam.
struct ShowSeam {
    explicit ShowSeam(bool failAtOnce = false) {
        gShown.clear();
        gFailAtOnce = failAtOnce;
        ol::FileDialogs::setShowFnForTests(recordShow);
    }
    ~ShowSeam() { ol::FileDialogs::setShowFnForTests(nullptr); }
};

// Answers a shown dialog from another thread, as SDL does.
void answerFromThread(const Shown& shown, std::vector<const char*> list, bool nullList = false) {
    // Capturing by reference is fine here because the thread is joined before the function
    // returns.
    std::thread t([&] {
        // SDL file lists end with a null pointer. An empty vector becomes just {nullptr}, which is
        // a list of no files, the cancel case.
        list.push_back(nullptr);
        // A null list is SDL's sign that the dialog failed. The filter index -1 means no filter
        // was chosen.
        shown.callback(shown.userdata, nullList ? nullptr : list.data(), -1);
    });
    t.join();
}

TEST(ShellFileDialogs, AnswerKeepsThePickOfItsOwnRequest) {
    ShowSeam seam;
    ol::FileDialogs dialogs;
    // A SaveFile pick opens an OpenFile-kind dialog, as the check on gShown[0] shows.
    ASSERT_TRUE(dialogs.open(Pick::SaveFile, "", nullptr));
    EXPECT_TRUE(dialogs.outstanding());
    // A second dialog before the first answered is refused: an "import save"
    // answer must never be read as an export target.
    EXPECT_FALSE(dialogs.open(Pick::ExportDat, "", nullptr));
    // The refused open never reached the show function, so only one request was recorded.
    ASSERT_EQ(gShown.size(), 1u);
    EXPECT_EQ(gShown[0].opts.kind, ol::DialogOptions::Kind::OpenFile);
    // Nothing can be taken while the dialog is still up.
    EXPECT_FALSE(dialogs.take().has_value());

    // Only the first name is used; "/ignored/second" is dropped.
    answerFromThread(gShown[0], {"/home/u/orvanta102.dat", "/ignored/second"});
    EXPECT_FALSE(dialogs.outstanding());
    auto answer = dialogs.take();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->pick, Pick::SaveFile);
    EXPECT_EQ(answer->path, "/home/u/orvanta102.dat");
    EXPECT_FALSE(answer->failed);
    EXPECT_FALSE(dialogs.take().has_value()) << "an answer is handed over once";

    // Once the first answer has been taken, a new dialog is accepted.
    ASSERT_TRUE(dialogs.open(Pick::ExportDat, "", nullptr));
    ASSERT_EQ(gShown.size(), 2u);
    // The ExportDat dialog suggests the file name orvanta102.dat although open was given an empty
    // string.
    EXPECT_EQ(gShown[1].opts.defaultLocation, "orvanta102.dat");
    answerFromThread(gShown[1], {"/home/u/out.dat"});
    answer = dialogs.take();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->pick, Pick::ExportDat);
}

TEST(ShellFileDialogs, CancelLeavesNothingToRoute) {
    ShowSeam seam;
    ol::FileDialogs dialogs;
    ASSERT_TRUE(dialogs.open(Pick::CopyFile, "", nullptr));
    // A list with no entries ends the request without an answer.
    answerFromThread(gShown[0], {});  // an empty list
    EXPECT_FALSE(dialogs.outstanding());
    EXPECT_FALSE(dialogs.take().has_value());
    ASSERT_TRUE(dialogs.open(Pick::CopyFolder, "", nullptr));
    // The list {"", nullptr} is treated as a cancel too.
    answerFromThread(gShown[1], {""});  // zenity's cancel: one empty name
    EXPECT_FALSE(dialogs.take().has_value());
    // Pick::None is refused before anything is shown, so the count stays at 2.
    EXPECT_FALSE(dialogs.open(Pick::None, "", nullptr));
    EXPECT_EQ(gShown.size(), 2u);
}

TEST(ShellFileDialogs, FailureComesBackWithItsPick) {
    ShowSeam seam;
    ovtest::LogCapture log;
    ol::FileDialogs dialogs;
    ASSERT_TRUE(dialogs.open(Pick::ExportJson, "", nullptr));
    // A null list gives a failed answer that still carries ExportJson, so the caller knows which
    // request to continue in the built-in browser.
    answerFromThread(gShown[0], {}, true);
    auto answer = dialogs.take();
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->failed);
    EXPECT_EQ(answer->pick, Pick::ExportJson);
    EXPECT_TRUE(log.contains("launcher: the file dialog could not be shown"));
}

TEST(ShellFileDialogs, FailureInsideTheShowCallDoesNotDeadlock) {
    // The callback runs inside the show call. If open held a lock across that call and the
    // callback took the same lock, this test would hang.
    ShowSeam seam(true);
    ol::FileDialogs dialogs;
    // Open reports success even though the answer, a failure, arrived before it returned.
    ASSERT_TRUE(dialogs.open(Pick::CopyFile, "/d/orvanta.ipa", nullptr));
    EXPECT_FALSE(dialogs.outstanding());
    auto answer = dialogs.take();
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->failed);
    EXPECT_EQ(answer->pick, Pick::CopyFile);
}

// The launcher closed while the dialog was up: the late answer lands in the
// request's own record (checked by the sanitizers).
TEST(ShellFileDialogs, LateAnswerAfterTheOwnerIsGone) {
    ShowSeam seam;
    {
        // The dialogs object is destroyed at the closing brace while its request is still
        // outstanding.
        ol::FileDialogs dialogs;
        ASSERT_TRUE(dialogs.open(Pick::BackupFolder, "", nullptr));
    }
    // The callback's userdata must still point at live memory after the owner is gone; otherwise
    // the sanitizers report a use after free.
    answerFromThread(gShown[0], {"/backups/x"});
    SUCCEED();
}

#ifndef _WIN32
// SDL's own zenity dialogs, answered by a script of ours first on PATH.
class FakeZenity : public ::testing::Test {
protected:
    // The script answers --version, appends each argument on its own line to "args", and waits
    // while "hold" exists without "release". It then prints "answer" and exits with the code read
    // from "status".
    void SetUp() override {
        const std::string dir = tmp.path();
        ovtest::writeText(dir + "zenity",
                          "#!/bin/sh\n"
                          "if [ \"$1\" = --version ]; then echo 3.44.0; exit 0; fi\n"
                          "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + dir + "args'\n"
                          "while [ -e '" + dir + "hold' ] && [ ! -e '" + dir + "release' ]; do sleep 0.02; done\n"
                          "cat '" + dir + "answer' 2>/dev/null\n"
                          "exit $(cat '" + dir + "status')\n");
        // Without execute permission the script could not be spawned.
        std::filesystem::permissions(ov::fsPath(dir + "zenity"), std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        // Kept for TearDown. An unset PATH is restored as an empty one.
        oldPath = path ? path : "";
        // The temporary folder comes first, so the fake zenity is found before any installed one.
        const std::string newPath = dir + ":" + oldPath;
        setenv("PATH", newPath.c_str(), 1);  // posix_spawnp searches the caller's PATH
        // SDL's own environment table gets the same PATH, so processes SDL spawns find the fake
        // zenity as well.
        SDL_SetEnvironmentVariable(SDL_GetEnvironment(), "PATH", newPath.c_str(), true);
        SDL_SetHint(SDL_HINT_FILE_DIALOG_DRIVER, "zenity");
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        SDL_SetEnvironmentVariable(SDL_GetEnvironment(), "PATH", oldPath.c_str(), true);
        SDL_ResetHint(SDL_HINT_FILE_DIALOG_DRIVER);
    }
    // Sets what the fake zenity prints and the exit status it returns on its next run.
    void answer(const std::string& text, int status) {
        ovtest::writeText(tmp / "answer", text);
        ovtest::writeText(tmp / "status", std::to_string(status));
    }
    // Polls until the request is no longer outstanding, then takes the answer. A timeout is
    // reported through EXPECT, and take still runs.
    std::optional<ol::DialogAnswer> waitForAnswer(ol::FileDialogs& dialogs) {
        EXPECT_TRUE(waitUntil([&] { return !dialogs.outstanding(); }));
        return dialogs.take();
    }

    ovtest::TempDir tmp;
    std::string oldPath;
};

TEST_F(FakeZenity, ChosenFileArrivesWithItsPick) {
    answer("/home/u/Downloads/orvanta.ipa\n", 0);
    ol::FileDialogs dialogs;
    ASSERT_TRUE(dialogs.open(Pick::CopyFile, "/home/u/Downloads/old.ipa", nullptr));
    auto a = waitForAnswer(dialogs);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->pick, Pick::CopyFile);
    // The trailing newline from zenity's output is stripped from the path.
    EXPECT_EQ(a->path, "/home/u/Downloads/orvanta.ipa");
    EXPECT_FALSE(a->failed);
    const std::string args = ovtest::readText(tmp / "args");
    EXPECT_NE(args.find("--file-selection"), std::string::npos) << args;
    EXPECT_NE(args.find("*.ipa"), std::string::npos) << args;
}

TEST_F(FakeZenity, CancelIsNoAnswer) {
    // Exit status 1 with no output is zenity's cancel, which yields no answer.
    answer("", 1);
    ol::FileDialogs dialogs;
    ASSERT_TRUE(dialogs.open(Pick::CopyFolder, "", nullptr));
    EXPECT_FALSE(waitForAnswer(dialogs).has_value());
    // A folder pick asks zenity for a directory selection.
    EXPECT_NE(ovtest::readText(tmp / "args").find("--directory"), std::string::npos);
}

TEST_F(FakeZenity, BrokenDialogFallsBackWithItsPick) {
    // Status 2 is neither a choice nor a cancel, so it gives a failed answer for the fallback.
    answer("", 2);
    ol::FileDialogs dialogs;
    ASSERT_TRUE(dialogs.open(Pick::ExportJson, "", nullptr));
    auto a = waitForAnswer(dialogs);
    ASSERT_TRUE(a.has_value());
    EXPECT_TRUE(a->failed);
    EXPECT_EQ(a->pick, Pick::ExportJson);
}

TEST_F(FakeZenity, SecondDialogWaitsForTheFirst) {
    // With "hold" present the script loops until "release" is written, keeping the first dialog
    // open while the second open is tried.
    ovtest::writeText(tmp / "hold", "");
    answer("/home/u/orvanta102.dat\n", 0);
    ol::FileDialogs dialogs;
    ASSERT_TRUE(dialogs.open(Pick::SaveFile, "", nullptr));
    EXPECT_FALSE(dialogs.open(Pick::ExportDat, "", nullptr));
    // Lets the held script print its answer and exit.
    ovtest::writeText(tmp / "release", "");
    auto a = waitForAnswer(dialogs);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->pick, Pick::SaveFile);
    EXPECT_EQ(a->path, "/home/u/orvanta102.dat");
}
#endif

}  // namespace
