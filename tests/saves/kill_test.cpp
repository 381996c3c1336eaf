// Kill tests: a real writer process replaces the save (backing it up) and
// exports it as JSON in a loop; it is killed with SIGKILL at random moments and
// whatever it leaves must be an old or a new file, whole, never a short one.
#include "saves_testing.h"

#include "helpers/writer_images.h"
#include "saves/save_json_codec.h"

#ifndef _WIN32
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

extern char** environ;

namespace ovtest {
namespace {

#ifndef _WIN32

constexpr int kKills = 150;

bool waitFor(const std::string& file) {
    for (int i = 0; i < 30000 && !ov::fileExists(file); ++i) std::this_thread::sleep_for(std::chrono::microseconds(500));
    return ov::fileExists(file);
}

// Starts the writer; returns once it has written one round, with the time that
// round took (start-up time varies a lot with sanitizers and load; rounds less).
pid_t startWriter(const std::string& dataDir, const std::string& exportPath, const std::string& marker,
                  std::chrono::microseconds& round) {
    std::remove(marker.c_str());
    std::remove((marker + ".looped").c_str());
    std::string exe = OV_SAVE_WRITER, a1 = dataDir, a2 = exportPath, a3 = marker;
    char* argv[] = {exe.data(), a1.data(), a2.data(), a3.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    waitFor(marker);
    const auto started = std::chrono::steady_clock::now();
    waitFor(marker + ".looped");
    round = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    return pid;
}

struct Tally {
    int kills = 0, savesWhole = 0, backupsChecked = 0, backupsWhole = 0, exportsChecked = 0, exportsWhole = 0;
    int leftTemporaries = 0;
};

bool isWriterImage(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& initial) {
    if (bytes == initial) return true;
    for (int k = 0; k < kWriterImages; ++k)
        if (bytes == writerImage(k)) return true;
    return false;
}

bool isWholeExport(const std::string& text, const std::vector<uint8_t>& initial) {
    if (text == ov::save_json::exportText(initial)) return true;
    for (int k = 0; k < kWriterImages; ++k)
        if (text == ov::save_json::exportText(writerImage(k))) return true;
    return false;
}

using KillTest = SavesTest;

TEST_F(KillTest, EveryKillLeavesOldOrNewFilesWhole) {
    const std::vector<uint8_t> initial = scoresImage(1);
    putSave(initial);
    const std::string exportPath = tmp / "export.json";
    std::mt19937 rng(2026);
    Tally t;
    for (int i = 0; i < kKills; ++i) {
        std::chrono::microseconds round{0};
        const pid_t pid = startWriter(dataDir(), exportPath, tmp / "started", round);
        ASSERT_GT(pid, 0);
        // Anywhere in the next two rounds of writes.
        std::uniform_int_distribution<long> delayUs(0, 2 * std::max<long>(round.count(), 1000));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A writer that stopped by itself has failed a write: that must not happen.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own, status " << status;
        ++t.kills;

        const std::vector<uint8_t> save = readBytes(ov::SaveStore::path());
        EXPECT_TRUE(isWriterImage(save, initial)) << "kill " << i << ": save of " << save.size() << " bytes";
        t.savesWhole += isWriterImage(save, initial);
        for (const std::string& b : ov::SaveStore::backups()) {
            ++t.backupsChecked;
            const bool whole = isWriterImage(readBytes(b), initial);
            EXPECT_TRUE(whole) << "kill " << i << ": " << b;
            t.backupsWhole += whole;
        }
        if (ov::fileExists(exportPath)) {
            ++t.exportsChecked;
            const bool whole = isWholeExport(readText(exportPath), initial);
            EXPECT_TRUE(whole) << "kill " << i << ": export";
            t.exportsWhole += whole;
        }
        // Temporaries a kill left behind show it hit a write; they are never read.
        for (const std::string& p : {ov::SaveStore::path() + ".launcher.tmp", exportPath + ".tmp"})
            if (ov::fileExists(p)) ++t.leftTemporaries;
    }
    std::printf("kill test: %d kills, save whole %d/%d, backups whole %d/%d, exports whole %d/%d, "
                "kills that left a temporary file %d\n",
                t.kills, t.savesWhole, t.kills, t.backupsWhole, t.backupsChecked, t.exportsWhole, t.exportsChecked,
                t.leftTemporaries);
    EXPECT_GE(t.kills, 100);
    EXPECT_GT(t.exportsChecked, 0);
    EXPECT_GT(t.backupsChecked, 0);
}

#else

TEST(KillTest, EveryKillLeavesOldOrNewFilesWhole) { GTEST_SKIP() << "SIGKILL kill tests run on Linux"; }

#endif

}  // namespace
}  // namespace ovtest
