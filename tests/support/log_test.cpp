/*
 * Tests the logger's pure helpers first: level names, line layout and file names. Then it tests
 * startup through a fixture that points the data folder at a temporary folder, pins the clock, and
 * installs a recording function as SDL's existing log output. ov::Log::init is expected to do
 * several things. It opens a file named by program name and second in Paths::logsDir and prunes
 * older files of that name to ten. It hooks SDL's output while still passing each message to the
 * earlier output. A second successful call does nothing. The tail tests read back the last n lines
 * of files of many shapes.
 */
#include "support/log.h"

#include "support/fileio.h"
#include "support/paths.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <SDL3/SDL_log.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace {

TEST(LogFormat, LevelNames) {
    const struct {
        int priority;
        const char* name;
    } cases[] = {{0, "?"},      {1, "TRACE"}, {2, "VERBOSE"},  {3, "DEBUG"}, {4, "INFO"},
                 {5, "WARN"},   {6, "ERROR"}, {7, "CRITICAL"}, {8, "?"},     {-1, "?"}};
    // Any priority outside 1..7, including 0 and negatives, must give "?".
    for (const auto& c : cases) EXPECT_STREQ(ov::log_detail::levelName(c.priority), c.name) << c.priority;
}

TEST(LogFormat, Line) {
    // The seconds are cut to three decimals, so 1.2345 prints as 1.234 and 0.0 as 0.000.
    EXPECT_EQ(ov::log_detail::formatLine(1.2345, 4, "config: hello"), "1.234 [INFO] config: hello\n");
    EXPECT_EQ(ov::log_detail::formatLine(0.0, 8, "x"), "0.000 [?] x\n");
    // A '%' in the message must come out literally, so the message text is never treated as a
    // format string.
    EXPECT_EQ(ov::log_detail::formatLine(12.5, 6, "100% sure"), "12.500 [ERROR] 100% sure\n");
    const std::string longMsg(5000, 'm');
    // 5000 characters checks that a long message reaches the line whole instead of being cut at
    // some buffer size.
    EXPECT_EQ(ov::log_detail::formatLine(3, 5, longMsg.c_str()), "3.000 [WARN] " + longMsg + "\n");
}

TEST(LogFormat, FileName) {
    // tm_year counts from 1900 and tm_mon from 0, as the standard struct requires; the name is
    // then <name>-YYYYMMDD-HHMMSS.log.
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 2;
    t.tm_hour = 3;
    t.tm_min = 4;
    t.tm_sec = 5;
    EXPECT_EQ(ov::log_detail::fileName("game", t), "game-20240102-030405.log");
    EXPECT_EQ(ov::log_detail::fileName("launcher", t), "launcher-20240102-030405.log");
}

// -- init and the SDL hook --------------------------------------------------

ov::paths_seam::Answer gBase;
ov::paths_seam::Answer fakeBase() { return gBase; }
// A fixed clock lets SetUp compute the exact log file name before init runs.
std::time_t fixedNow() { return 1700000000; }

std::vector<std::string> gEarlier;  // what SDL's earlier output received
int gEarlierCalls = 0;
// Stands in for whatever output SDL had before ov::Log::init. The tests count its calls to prove
// each message is forwarded there exactly once.
void earlierOutput(void*, int, SDL_LogPriority, const char* message) {
    ++gEarlierCalls;
    // Recording stops at 1000 calls so a hook that forwards to itself cannot grow memory without
    // end; the call count still climbs and fails the count checks.
    if (gEarlierCalls > 1000) return;  // a hook that calls itself would loop here
    gEarlier.push_back(message);
}

class LogInit : public ::testing::Test {
protected:
    // Order matters here. The path seam is reset and redirected before anything asks for a path.
    // Portable mode puts the data folder under the temporary folder. SDL's current output is saved
    // before the recorder replaces it, so TearDown can put it back.
    void SetUp() override {
        ov::paths_seam::resetForTests();
        gBase = {true, tmp.path()};
        ov::paths_seam::setBasePathQuery(fakeBase);
        ov::Paths::forcePortable(true);
        ov::log_detail::setNowForTests(fixedNow);
        SDL_GetLogOutputFunction(&savedFn, &savedData);
        SDL_SetLogOutputFunction(earlierOutput, nullptr);
        gEarlier.clear();
        gEarlierCalls = 0;
        logs = ov::Paths::logsDir();
        // The expected file is built from the same fixed clock and the real logsDir, so it matches
        // init's choice only if init also reads the time through the test hook.
        expected = logs + ov::log_detail::fileName("game", ov::log_detail::localTime(fixedNow()));
    }
    void TearDown() override {
        // Undoes init first so the next test can hook SDL again, then restores SDL's output and
        // the seams in the reverse order of SetUp.
        ov::log_detail::resetForTests();
        SDL_SetLogOutputFunction(savedFn, savedData);
        ov::log_detail::setNowForTests(nullptr);
        ov::paths_seam::setBasePathQuery(nullptr);
        ov::paths_seam::resetForTests();
    }
    std::set<std::string> listLogs() {
        std::set<std::string> names;
        std::error_code ec;
        // The error_code overload turns a missing logs folder into an empty set instead of an
        // exception.
        for (const auto& e : std::filesystem::directory_iterator(ov::fsPath(logs), ec))
            names.insert(ov::fromFsPath(e.path().filename()));
        return names;
    }
    ovtest::TempDir tmp;
    std::string logs, expected;
    SDL_LogOutputFunction savedFn = nullptr;
    void* savedData = nullptr;
};

TEST_F(LogInit, WritesLinesAndKeepsTheEarlierOutput) {
    ov::Log::init("game");
    EXPECT_EQ(ov::Log::currentFile(), expected);
    SDL_Log("config: hello %d", 7);
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_ERROR, "broken");

    // Only the two messages logged after init are in the file; init writes no line of its own.
    const auto lines = ov::Log::tail(expected, 10);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(" [INFO] config: hello 7"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(" [ERROR] broken"), std::string::npos) << lines[1];
    // The seconds come first, with three decimals.
    EXPECT_EQ(lines[0].find('.'), lines[0].find(' ') - 4);
    EXPECT_EQ(gEarlier, (std::vector<std::string>{"config: hello 7", "broken"}));
}

TEST_F(LogInit, PrunesToTenPerName) {
    std::vector<std::string> game;
    // Twelve old files with seconds 10 to 21 sort oldest first. With the new file that makes 13,
    // so keeping ten drops the three oldest, hence game.begin() + 3.
    for (int i = 10; i < 22; ++i) game.push_back("game-20200101-0000" + std::to_string(i) + ".log");
    // Swapping one extension checks that files are matched by name and stamp, not by the ".log"
    // ending.
    game[5] = "game-20200101-000015.txt";  // any extension counts
    for (const auto& n : game) ovtest::writeText(logs + n, "old");
    // Each of these differs from "game-" only in name: another program, another letter case, a
    // longer prefix, or no stamp at all. None may be pruned.
    const std::vector<std::string> others = {"launcher-20190101-000000.log",
                                             "Game-20190101-000000.log", "gamer-1.log", "game.log"};
    for (const auto& n : others) ovtest::writeText(logs + n, "other");

    ov::Log::init("game");
    std::set<std::string> want(game.begin() + 3, game.end());
    want.insert(expected.substr(logs.size()));
    want.insert(others.begin(), others.end());
    EXPECT_EQ(listLogs(), want);
}

TEST_F(LogInit, SameSecondReusesTheFile) {
    // A file already there for the same second is replaced, not appended to: only the fresh line
    // is read back.
    ovtest::writeText(expected, "left from the earlier run\n");
    ov::Log::init("game");
    SDL_Log("fresh");
    const auto lines = ov::Log::tail(expected, 10);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("fresh"), std::string::npos);
}

TEST_F(LogInit, SecondInitDoesNothing) {
    ov::Log::init("game");
    // The second call, even with another name, keeps the first file and hook. A single message
    // then reaches the earlier output once, not twice.
    ov::Log::init("launcher");
    EXPECT_EQ(ov::Log::currentFile(), expected);
    SDL_Log("once");
    EXPECT_EQ(ov::Log::tail(expected, 10).size(), 1u);
    EXPECT_EQ(gEarlierCalls, 1);
}

TEST_F(LogInit, RetryAfterAFailedOpenHooksOnce) {
    // A folder at the log file's path makes the open fail. That init must not count as finished,
    // and the retry must not chain a second hook, so each message still reaches the earlier output
    // exactly once.
    ASSERT_TRUE(ov::makeDirs(expected));  // a folder where the log file should go
    ov::Log::init("game");
    SDL_Log("only on the console");
    EXPECT_EQ(gEarlierCalls, 1);

    std::error_code ec;
    std::filesystem::remove(ov::fsPath(expected), ec);
    ov::Log::init("game");
    SDL_Log("now in the file");
    EXPECT_EQ(gEarlierCalls, 2);
    const auto lines = ov::Log::tail(expected, 10);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("now in the file"), std::string::npos);
}

TEST_F(LogInit, NonAsciiDataFolder) {
    // Clears the state SetUp left so the data folder is chosen afresh under a base path with
    // non-ASCII UTF-8 characters.
    ov::log_detail::resetForTests();
    ov::paths_seam::resetForTests();
    gBase = {true, tmp / "Zo\xC3\xAB \xE6\xB8\xB8\xE6\x88\x8F/"};
    ASSERT_TRUE(ov::makeDirs(gBase.text));
    ov::Paths::forcePortable(true);
    logs = ov::Paths::logsDir();
    // Eleven old launcher files plus the new one make twelve, and pruning must leave ten. That
    // needs listing and removing files to work through the non-ASCII path.
    for (int i = 0; i < 11; ++i) ovtest::writeText(logs + "launcher-2020010" + std::to_string(i) + ".log", "");
    ov::Log::init("launcher");
    SDL_Log("hello");
    EXPECT_EQ(listLogs().size(), 10u);
    // tail must also open a file under the non-ASCII folder.
    EXPECT_EQ(ov::Log::tail(ov::Log::currentFile(), 1).size(), 1u);
}

// -- tail ---------------------------------------------------------------------

TEST(LogTail, Cases) {
    ovtest::TempDir tmp;
    std::string ten;
    for (int i = 1; i <= 10; ++i) ten += "line " + std::to_string(i) + "\n";
    const struct {
        const char* what;
        std::string content;
        int n;
        std::vector<std::string> want;
    } cases[] = {
        {"last lines", "a\nb\nc\n", 2, {"b", "c"}},
        {"fewer lines than asked", ten, 40,
         {"line 1", "line 2", "line 3", "line 4", "line 5", "line 6", "line 7", "line 8", "line 9",
          "line 10"}},
        {"no newline at the end", "a\nb", 5, {"a", "b"}},
        {"no newline at all", "only", 1, {"only"}},
        {"CRLF line ends", "a\r\nb\r\nc\r\n", 2, {"b", "c"}},
        {"empty lines count", "a\n\n\n", 2, {"", ""}},
        {"empty file", "", 3, {}},
        {"n is zero", "a\nb\n", 0, {}},
        {"n is negative", "a\nb\n", -4, {}},
        {"exactly n", "x\ny\n", 2, {"x", "y"}},
    };
    // The same file is rewritten for each case. A final newline adds no empty line, a trailing
    // '\r' is removed from each line, empty lines still count, and n of zero or less returns
    // nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = tmp / "t.log";
        ovtest::writeText(path, c.content);
        EXPECT_EQ(ov::Log::tail(path, c.n), c.want);
    }
    // A missing file and a folder both give an empty result rather than an error.
    EXPECT_TRUE(ov::Log::tail(tmp / "missing.log", 40).empty());
    EXPECT_TRUE(ov::Log::tail(tmp.path(), 40).empty());  // a folder
}

TEST(LogTail, LongFileKeepsOnlyTheEnd) {
    ovtest::TempDir tmp;
    const std::string path = tmp / "Zo\xC3\xAB.log";
    std::string content;
    // Line lengths vary by up to 49 extra characters, and the non-ASCII file name exercises the
    // path conversion; the result must be exactly entries 19985 to 19999.
    for (int i = 0; i < 20000; ++i) content += "entry " + std::to_string(i) + " " + std::string(i % 50, 'x') + "\n";
    ovtest::writeText(path, content);
    const auto lines = ov::Log::tail(path, 15);
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines.front().rfind("entry 19985 ", 0), 0u);
    EXPECT_EQ(lines.back().rfind("entry 19999 ", 0), 0u);
}

}  // namespace
