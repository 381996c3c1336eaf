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

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

extern char** environ;

namespace ovtest {
namespace {

#ifndef _WIN32

constexpr int kKills = 150;

pid_t startWriter(const std::string& dataDir, const std::string& exportPath) {
    std::string exe = OV_SAVE_WRITER, a1 = dataDir, a2 = exportPath;
    char* argv[] = {exe.data(), a1.data(), a2.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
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

bool isWholeExport(const std::string& text) {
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
    std::uniform_int_distribution<int> delayUs(2000, 40000);
    Tally t;
    for (int i = 0; i < kKills; ++i) {
        const pid_t pid = startWriter(dataDir(), exportPath);
        ASSERT_GT(pid, 0);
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
            const bool whole = isWholeExport(readText(exportPath));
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
