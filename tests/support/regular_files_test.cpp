// Readers of outside files open regular files only: a pipe would block the
// program until something writes to it, a folder or device never ends.
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/config.h"
#include "support/fileio.h"
#include "held_file.h"
#include "testkit.h"

namespace {

TEST(RegularFiles, OnlyRegularFilesOpenForReading) {
    ovtest::TempDir tmp;
    ovtest::writeText(tmp / "file.txt", "hello");
    ov::makeDirs(tmp / "folder");
    std::FILE* f = ov::fopenRegularRead(tmp / "file.txt");
    ASSERT_NE(f, nullptr);
    char buf[8] = {};
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 5u);
    std::fclose(f);
    EXPECT_EQ(ov::fopenRegularRead(tmp / "folder"), nullptr);
    EXPECT_EQ(ov::fopenRegularRead(tmp / "missing"), nullptr);
    EXPECT_EQ(ov::fopenRegularRead(""), nullptr);
}

#ifndef _WIN32
// Without the check each of these would wait for a writer for ever.
TEST(RegularFiles, APipeIsRefusedAtOnce) {
    ovtest::TempDir tmp;
    const std::string fifo = tmp / "config.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ov::fopenRegularRead(fifo), nullptr);
    std::vector<uint8_t> bytes{1};
    EXPECT_FALSE(ov::readFile(fifo, bytes));
    EXPECT_TRUE(bytes.empty());

    ov::Config config;
    std::string error;
    EXPECT_FALSE(config.load(fifo, &error));
    EXPECT_EQ(error, "invalid");
}

TEST(RegularFiles, ADeviceIsRefused) {
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(ov::readFile("/dev/zero", bytes, 1 << 20));
    EXPECT_TRUE(bytes.empty());
}
#endif

#ifdef _WIN32
// A scanner or indexer holding the file a moment (no read sharing) makes the
// open wait for it instead of failing: config.json would otherwise read as
// invalid and the game would stop. The file is let go at the reader's first
// pause, so the retry is what reads it, on a machine however busy.
TEST(RegularFiles, ABriefSharingViolationIsWaitedOut) {
    ovtest::TempDir tmp;
    const std::string path = tmp / "config.json";
    ovtest::writeText(path, "{}");
    const std::filesystem::path native = ov::fsPath(path);
    const HANDLE other =
        CreateFileW(native.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    heldfile::Held held([other] { CloseHandle(other); });
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ov::readFile(path, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "{}");
    // The first open met the held file; the one after the pause found it free.
    EXPECT_EQ(heldfile::gPausesSeen, 1);
}
#endif

}  // namespace
