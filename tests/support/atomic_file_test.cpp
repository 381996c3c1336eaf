#include "support/atomic_file.h"

#include "support/fileio.h"
#include "held_file.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Puts the real replace back however a test ends.
struct ReplaceSeamGuard {
    ~ReplaceSeamGuard() { ov::setReplaceFnForTests(nullptr); }
};

bool failingReplace(const std::string&, const std::string&) { return false; }

TEST(AtomicFile, CreatesAndReplacesNonAsciiTargets) {
    ovtest::TempDir tmp;
    for (const std::string& name : {std::string("plain.json"), std::string("Zo\xC3\xAB.json"),
                                    std::string("\xE5\xAD\x98\xE6\xA1\xA3/\xE8\xAE\xBE\xE7\xBD\xAE.json")}) {
        SCOPED_TRACE(name);
        const std::string path = tmp / name;
        ov::makeDirs(path.substr(0, path.find_last_of('/')));
        std::string error;
        ASSERT_TRUE(ov::writeFileAtomic(path, std::string("first"), &error)) << error;
        EXPECT_EQ(ovtest::readText(path), "first");
        ASSERT_TRUE(ov::writeFileAtomic(path, std::string("second, longer"), &error)) << error;
        EXPECT_EQ(ovtest::readText(path), "second, longer");
        ASSERT_TRUE(ov::writeFileAtomic(path, nullptr, 0, &error)) << error;
        EXPECT_EQ(ovtest::readText(path), "");
        EXPECT_FALSE(ov::fileExists(ov::atomicTempPath(path)));
        EXPECT_TRUE(error.empty());
    }
}

TEST(AtomicFile, FailedReplaceKeepsTheOldFile) {
    ovtest::TempDir tmp;
    ReplaceSeamGuard guard;
    const std::string path = tmp / "Zo\xC3\xAB.dat";
    ovtest::writeText(path, "old content");
    ov::setReplaceFnForTests(failingReplace);

    std::string error;
    EXPECT_EQ(ov::writeFileAtomicEx(path, "new", 3, &error), ov::AtomicWriteResult::ReplaceFailed);
    EXPECT_EQ(ovtest::readText(path), "old content");
    EXPECT_FALSE(ov::fileExists(ov::atomicTempPath(path)));
    EXPECT_NE(error.find("Can't replace " + path), std::string::npos) << error;
}

TEST(AtomicFile, ReplaceFileKeepsTheSourceOnFailure) {
    ovtest::TempDir tmp;
    ReplaceSeamGuard guard;
    ovtest::writeText(tmp / "from", "new");
    ovtest::writeText(tmp / "to", "old");
    ov::setReplaceFnForTests(failingReplace);
    std::string error;
    EXPECT_FALSE(ov::replaceFile(tmp / "from", tmp / "to", &error));
    EXPECT_EQ(ovtest::readText(tmp / "from"), "new");
    EXPECT_EQ(ovtest::readText(tmp / "to"), "old");
    EXPECT_FALSE(error.empty());

    ov::setReplaceFnForTests(nullptr);
    EXPECT_TRUE(ov::replaceFile(tmp / "from", tmp / "to", nullptr));
    EXPECT_FALSE(ov::fileExists(tmp / "from"));
    EXPECT_EQ(ovtest::readText(tmp / "to"), "new");
    // A missing source fails through the real call as well.
    EXPECT_FALSE(ov::replaceFile(tmp / "from", tmp / "to", &error));
    EXPECT_EQ(ovtest::readText(tmp / "to"), "new");
}

TEST(AtomicFile, FolderInTheTargetsPlace) {
    ovtest::TempDir tmp;
    const std::string path = tmp / "config.json";
    ASSERT_TRUE(ov::makeDirs(path + "/inside"));
    std::string error;
    EXPECT_EQ(ov::writeFileAtomicEx(path, "x", 1, &error), ov::AtomicWriteResult::ReplaceFailed);
    EXPECT_TRUE(ov::dirExists(path + "/inside"));
    EXPECT_FALSE(ov::fileExists(ov::atomicTempPath(path)));
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(AtomicFile, FolderInTheTempFilesPlace) {
    ovtest::TempDir tmp;
    const std::string path = tmp / "save.dat";
    ovtest::writeText(path, "old");
    ASSERT_TRUE(ov::makeDirs(ov::atomicTempPath(path)));
    std::string error;
    EXPECT_EQ(ov::writeFileAtomicEx(path, "x", 1, &error), ov::AtomicWriteResult::OpenFailed);
    EXPECT_EQ(ovtest::readText(path), "old");
    EXPECT_EQ(error, "Can't write " + ov::atomicTempPath(path) +
                         " (no permission or the disk is full).");
}

TEST(AtomicFile, MissingFolderFailsToOpen) {
    ovtest::TempDir tmp;
    EXPECT_EQ(ov::writeFileAtomicEx(tmp / "no/such/file", "x", 1, nullptr),
              ov::AtomicWriteResult::OpenFailed);
    EXPECT_FALSE(ov::dirExists(tmp / "no"));
}

#ifndef _WIN32
TEST(AtomicFile, FullDiskLeavesTheOldFile) {
    // The .tmp is a link to /dev/full: opening works, flushing the data fails.
    ovtest::TempDir tmp;
    const std::string path = tmp / "save.dat";
    ovtest::writeText(path, "old");
    std::error_code ec;
    std::filesystem::create_symlink("/dev/full", ov::atomicTempPath(path), ec);
    if (ec) GTEST_SKIP() << "cannot link /dev/full: " << ec.message();
    std::string error;
    EXPECT_EQ(ov::writeFileAtomicEx(path, "new", 3, &error), ov::AtomicWriteResult::WriteFailed);
    EXPECT_EQ(ovtest::readText(path), "old");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(ov::atomicTempPath(path))));
    EXPECT_EQ(error, "Can't write " + ov::atomicTempPath(path) + " (the disk may be full).");
}
#endif

TEST(AtomicFile, ReadersSeeOnlyWholeVersions) {
    ovtest::TempDir tmp;
    const std::string path = tmp / "state.bin";
    const std::string a(100000, 'a');
    const std::string b(30000, 'b');
    ASSERT_TRUE(ov::writeFileAtomic(path, a, nullptr));

    std::atomic<bool> stop{false};
    std::atomic<int> reads{0}, torn{0}, missing{0}, written{0};
    std::thread reader([&] {
        std::vector<uint8_t> got;
        while (!stop.load()) {
            const int writtenBefore = written.load();
            // An open may fail for a moment on Windows while the name is swapped.
            if (!ov::readFile(path, got)) {
                missing.fetch_add(1);
                continue;
            }
            std::string s(got.begin(), got.end());
            if (s != a && s != b) torn.fetch_add(1);
            reads.fetch_add(1);
#ifdef _WIN32
            // An open reader blocks the swap on Windows, which the writer
            // retries for a while: one read per write leaves each swap its
            // gap however slowly either thread runs.
            while (!stop.load() && written.load() == writtenBefore)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
#else
            (void)writtenBefore;
#endif
        }
    });
    // Writes go on, two at a time so that `a` is the last, until the reader
    // has read a good number of times beside them.
    int failures = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; i < 150 || (reads.load() < 20 && std::chrono::steady_clock::now() < giveUp); i += 2) {
        for (const std::string* v : {&b, &a}) {
            if (!ov::writeFileAtomic(path, *v, nullptr)) ++failures;
            written.fetch_add(1);
        }
    }
    stop.store(true);
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_GE(reads.load(), 20);
#ifndef _WIN32
    // The name always points at a whole file; it is never deleted first.
    EXPECT_EQ(missing.load(), 0);
#endif
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(ovtest::readText(path), a);
}

#ifdef _WIN32
TEST(AtomicFile, BriefSharingViolationIsRetried) {
    // A reader (a virus scanner, say) holds the target without delete sharing;
    // the replace must wait for it instead of failing at once. The reader lets
    // go at the replace's first pause, so the retry is what replaces it.
    ovtest::TempDir tmp;
    const std::string path = tmp / "held.dat";
    ovtest::writeText(path, "old");
    std::FILE* reader = ov::fopenU8(path, "rb");
    ASSERT_NE(reader, nullptr);
    heldfile::Held held([reader] { std::fclose(reader); });
    std::string error;
    EXPECT_TRUE(ov::writeFileAtomic(path, std::string("new"), &error)) << error;
    EXPECT_EQ(ovtest::readText(path), "new");
    // The first move met the open file; the one after the pause found it closed.
    EXPECT_EQ(heldfile::gPausesSeen, 1);
}
#endif

}  // namespace
