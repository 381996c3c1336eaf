// Opening folders and files through encoded file URLs, and the clipboard
// whose result is checked before "copied" is said.
#include <gtest/gtest.h>

#include <SDL3/SDL_clipboard.h>
#include <SDL3/SDL_error.h>
#include <SDL3/SDL_hints.h>
#include <SDL3/SDL_init.h>
#include <SDL3/SDL_stdinc.h>

#include <string>
#include <vector>

#include "log_capture.h"
#include "shell/clipboard.h"
#include "shell/desktop_open.h"
#include "shell/path_text.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

// Every URL handed to the open function, in call order, with the chosen result.
std::vector<std::string> gOpened;
bool gOpenSucceeds = true;

// On failure it also sets SDL's error text, which the code under test is expected to log.
bool recordOpen(const char* url) {
    gOpened.push_back(url);
    if (!gOpenSucceeds) SDL_SetError("no file manager");
    return gOpenSucceeds;
}

// Installs recordOpen for one test and restores the real opener on destruction, so later tests are
// unaffected.
struct OpenSeam {
    explicit OpenSeam(bool succeeds) {
        gOpened.clear();
        gOpenSucceeds = succeeds;
        ol::setOpenUrlFnForTests(recordOpen);
    }
    ~OpenSeam() { ol::setOpenUrlFnForTests(nullptr); }
};

// The folder name contains a space, '#' and '%'. The folder must be created, and its URL must
// carry %20, %23 and %25 for them.
TEST(ShellDesktop, OpenFolderCreatesItAndOpensItsEncodedUrl) {
    ovtest::TempDir tmp;
    const std::string folder = tmp / "logs #1/100% sure";
    OpenSeam seam(true);
    // A successful open returns no toast.
    EXPECT_FALSE(ol::openFolder(folder).has_value());
    EXPECT_TRUE(ov::dirExists(folder));
    ASSERT_EQ(gOpened.size(), 1u);
    EXPECT_EQ(gOpened[0], ol::fileUrl(folder));
    EXPECT_NE(gOpened[0].find("logs%20%231/100%25%20sure"), std::string::npos) << gOpened[0];
}

// A refused open gives a 4 s error toast. The log line carries the encoded URL and SDL's error
// text.
TEST(ShellDesktop, OpenFolderFailureIsLoggedAndToasted) {
    ovtest::TempDir tmp;
    ovtest::LogCapture log;
    OpenSeam seam(false);
    const auto toast = ol::openFolder(tmp / "x");
    ASSERT_TRUE(toast.has_value());
    EXPECT_EQ(toast->text, "could not open the folder");
    EXPECT_TRUE(toast->error);
    EXPECT_DOUBLE_EQ(toast->seconds, 4.0);
    EXPECT_TRUE(log.contains("launcher: open " + ol::fileUrl(tmp / "x") + " failed: no file manager"));
}

// The crash box's "open log" encodes the log's path as "open folder" does.
TEST(ShellDesktop, OpenLogUsesAnEncodedFileUrl) {
    OpenSeam seam(true);
    EXPECT_TRUE(ol::openFileUrl("/home/a b/#logs/game-1.log"));
    ASSERT_EQ(gOpened.size(), 1u);
    EXPECT_EQ(gOpened[0], "file:///home/a%20b/%23logs/game-1.log");
    gOpenSucceeds = false;
    ovtest::LogCapture log;
    EXPECT_FALSE(ol::openFileUrl("C:\\logs\\game.log"));
    EXPECT_TRUE(log.contains("launcher: open file:///C:/logs/game.log failed"));
}

bool gClipboardOk = false;
std::string gClipboardText;
// Records the text and sets SDL's error on failure, just as recordOpen does for opening.
bool fakeClipboard(const char* text) {
    gClipboardText = text;
    if (!gClipboardOk) SDL_SetError("clipboard owner gone");
    return gClipboardOk;
}

// A working copy gives a 4 s confirmation that mentions "~". A failed copy gives a 6 s error that
// never says "copied" and logs SDL's error.
TEST(ShellClipboard, ConfirmationOnlyWhenTheCopyWorked) {
    ol::setClipboardFnForTests(fakeClipboard);
    gClipboardOk = true;
    ol::FooterToast ok = ol::copySupportText("info ~");
    EXPECT_EQ(gClipboardText, "info ~");
    EXPECT_EQ(ok.text, "support info copied to the clipboard (your home folder is shown as ~)");
    EXPECT_FALSE(ok.error);
    EXPECT_DOUBLE_EQ(ok.seconds, 4.0);

    gClipboardOk = false;
    ovtest::LogCapture log;
    ol::FooterToast failed = ol::copySupportText("info");
    EXPECT_TRUE(failed.error);
    EXPECT_DOUBLE_EQ(failed.seconds, 6.0);
    EXPECT_EQ(failed.text.find("copied"), std::string::npos) << failed.text;
    EXPECT_TRUE(log.contains("clipboard owner gone"));
    ol::setClipboardFnForTests(nullptr);
}

// The real call: without a video subsystem SDL refuses, and that is reported.
TEST(ShellClipboard, RealClipboardRefusalIsAnError) {
    // Relies on no earlier test leaving the video subsystem running.
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
    EXPECT_FALSE(ol::copyToClipboard("x"));
    EXPECT_TRUE(ol::copySupportText("x").error);
}

TEST(ShellClipboard, RealClipboardTakesTheText) {
    // The dummy video driver gives a working clipboard without a display, and a two-byte UTF-8
    // sequence must round-trip through it.
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "dummy");
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    EXPECT_TRUE(ol::copyToClipboard("support \xC3\xA9 info"));
    char* back = SDL_GetClipboardText();
    EXPECT_STREQ(back, "support \xC3\xA9 info");
    SDL_free(back);
    // Quitting SDL and resetting the hint leave no video state behind for later tests.
    SDL_Quit();
    SDL_ResetHint(SDL_HINT_VIDEO_DRIVER);
}

}  // namespace
