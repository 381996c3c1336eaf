// The newest game log and the crash box's quote of its last lines.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "shell/game_log.h"
#include "shell/game_process.h"
#include "shell_testing.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

namespace fs = std::filesystem;

// Moves a file's modification time back by minutesAgo minutes. Because of ASSERT, a failure ends
// only this helper, not the calling test.
void setAge(const std::string& path, int minutesAgo) {
    std::error_code ec;
    fs::last_write_time(ov::fsPath(path), fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo), ec);
    ASSERT_FALSE(ec) << ec.message();
}

TEST(ShellGameLog, NewestGameEntryWins) {
    ovtest::TempDir tmp;
    // The two game logs are named and aged the same way round, while the launcher and "xgame-"
    // files are newer still. They can lose only because of their names, which shows the "game-"
    // prefix must start the file name.
    ovtest::writeText(tmp / "game-20260101-000000.log", "old");
    ovtest::writeText(tmp / "game-20260102-000000.log", "new");
    ovtest::writeText(tmp / "launcher-20260103-000000.log", "not the game's");
    ovtest::writeText(tmp / "xgame-1.log", "not the game's");
    setAge(tmp / "game-20260101-000000.log", 30);
    setAge(tmp / "game-20260102-000000.log", 10);
    setAge(tmp / "launcher-20260103-000000.log", 1);
    setAge(tmp / "xgame-1.log", 1);
    // Both sides go through fsPath and fromFsPath, so separators and encoding match.
    EXPECT_EQ(ol::newestGameLogIn(tmp.path()), ov::fromFsPath(ov::fsPath(tmp / "game-20260102-000000.log")));
}

TEST(ShellGameLog, NothingToFind) {
    ovtest::TempDir tmp;
    // An empty folder, a missing folder, and a folder holding only other logs all give an empty
    // path.
    EXPECT_EQ(ol::newestGameLogIn(tmp.path()), "");
    EXPECT_EQ(ol::newestGameLogIn(tmp / "missing"), "");
    ovtest::writeText(tmp / "launcher-1.log", "x");
    EXPECT_EQ(ol::newestGameLogIn(tmp.path()), "");
    // An empty or missing log path gives an empty tail.
    EXPECT_TRUE(ol::crashLogTail("").empty());
    EXPECT_TRUE(ol::crashLogTail(tmp / "missing.log").empty());
}

std::vector<std::string> numbered(int n) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back("line " + std::to_string(i));
    return v;
}

TEST(ShellGameLog, CrashTextQuotesTheLastSevenLines) {
    // No user folders are set, so no text is replaced.
    shelltest::UserFolders none({});
    EXPECT_EQ(ol::crashText(1, false, numbered(3)),
              "Orvanta closed unexpectedly (exit code 1). Last lines of the log:\nline 1\nline 2\nline 3");
    // Of 40 lines only the last seven, 34 to 40, are quoted, and a negative code is printed as it
    // is.
    EXPECT_EQ(ol::crashText(-11, false, numbered(40)),
              "Orvanta closed unexpectedly (exit code -11). Last lines of the log:\nline 34\nline 35\nline 36\n"
              "line 37\nline 38\nline 39\nline 40");
    // An empty tail replaces the quoted lines with a note that no log was found.
    EXPECT_EQ(ol::crashText(7, false, {}), "Orvanta closed unexpectedly (exit code 7).\nNo log file was found.");
    // With the second argument true, the exit code is left out of the text.
    const std::string failed = ol::crashText(-1, true, {});
    EXPECT_EQ(failed.find("exit code"), std::string::npos) << failed;
    EXPECT_NE(failed.find("No log file was found."), std::string::npos);
}

TEST(ShellGameLog, CrashLinesAreShortenedAndAnonymised) {
    shelltest::UserFolders folders({{ol::UserFolder::Home, "/home/tester"}});
    // A line of exactly 84 characters is kept whole. A line of 85 keeps its last 81 characters
    // behind "...", which is 84 in all.
    const std::string exact(84, 'a');
    const std::string longer = "b" + std::string(84, 'c');
    // The home folder "/home/tester" becomes "~", and the name "tester" elsewhere becomes
    // "<user>".
    const std::string text = ol::crashText(1, false, {exact, longer, "open /home/tester/x failed for tester"});
    EXPECT_NE(text.find("\n" + exact + "\n"), std::string::npos);
    EXPECT_NE(text.find("\n..." + std::string(81, 'c') + "\n"), std::string::npos);
    EXPECT_NE(text.find("\nopen ~/x failed for <user>"), std::string::npos) << text;
}

// The whole road: a real run writes its log, ends with a failure, and the
// crash box quotes the newest log's tail with the home folder hidden.
TEST(ShellGameLog, CrashOfARealRunQuotesItsLog) {
    ovtest::TempDir tmp;
    // An older game log, so the newest one must be picked by more than its presence.
    ovtest::writeText(tmp / "game-old.log", "old run");
    setAge(tmp / "game-old.log", 60);
    const std::string log = tmp / "game-new.log";
    ol::GameProcess game(shelltest::standinGame());
    std::string error;
    ASSERT_TRUE(game.start({"--log=" + log, "--log-lines=45", "--log-text=assets at /home/tester/data", "--exit=1"},
                           error))
        << error;
    ASSERT_TRUE(shelltest::waitUntil([&] { return game.finished(); }));
    ASSERT_EQ(game.lastExit().code, 1);
    const std::string newest = ol::newestGameLogIn(tmp.path());
    EXPECT_EQ(newest, ov::fromFsPath(ov::fsPath(log)));
    const std::vector<std::string> tail = ol::crashLogTail(newest);
    ASSERT_EQ(tail.size(), 40u);
    EXPECT_EQ(tail.front(), "line 7");
    // A home folder given with a trailing slash still turns "/home/tester/data" into "~/data".
    shelltest::UserFolders folders({{ol::UserFolder::Home, "/home/tester/"}});
    const std::string text = ol::crashText(game.lastExit().code, false, tail);
    EXPECT_NE(text.find("(exit code 1)"), std::string::npos);
    EXPECT_NE(text.find("Last lines of the log:\nline 40\nline 41\nline 42\nline 43\nline 44\nline 45\nassets at ~/data"), std::string::npos) << text;
}

}  // namespace
