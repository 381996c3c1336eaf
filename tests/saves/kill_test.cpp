// Kill tests: a real writer process replaces the save (backing it up) and
// exports it as JSON in a loop; it is killed (SIGKILL, TerminateProcess) at random moments and
// whatever it leaves must be an old or a new file, whole, never a short one.
#include "saves_testing.h"

#include "helpers/writer_images.h"
#include "saves/save_json_codec.h"

#ifdef _WIN32
#include <windows.h>

#include "support/windows/wide.h"
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

namespace ovtest {
namespace {

#ifdef _WIN32
constexpr int kKills = 100;  // starting a process under wine takes long
#else
constexpr int kKills = 150;
#endif

// A writer process: started, then killed the hard way (SIGKILL, TerminateProcess).
struct Child {
#ifdef _WIN32
    HANDLE process = nullptr;
#else
    pid_t pid = -1;
#endif
};

bool spawnWriter(const std::string& dataDir, const std::string& exportPath, const std::string& marker, Child& c) {
#ifdef _WIN32
    std::wstring cmd;
    const std::string line = std::string("\"") + OV_SAVE_WRITER + "\" \"" + dataDir + "\" \"" + exportPath + "\" \"" + marker + "\"";
    if (!ov::win::widen(line, cmd)) return false;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    CloseHandle(pi.hThread);
    c.process = pi.hProcess;
    return true;
#else
    std::string exe = OV_SAVE_WRITER, a1 = dataDir, a2 = exportPath, a3 = marker;
    char* argv[] = {exe.data(), a1.data(), a2.data(), a3.data(), nullptr};
    return posix_spawn(&c.pid, exe.c_str(), nullptr, nullptr, argv, environ) == 0;
#endif
}

// Kills the writer and reaps it; false when it had already ended by itself
// (a failed write, which must not happen).
bool killWriter(Child& c) {
#ifdef _WIN32
    constexpr UINT kKilled = 0xDEAD;
    TerminateProcess(c.process, kKilled);
    WaitForSingleObject(c.process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(c.process, &code);
    CloseHandle(c.process);
    return code == kKilled;
#else
    kill(c.pid, SIGKILL);
    int status = 0;
    while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status);
#endif
}

// Polled finely, since the time to the second marker is the round the kills spread over; the
// limit only tells a writer that never got there from a slow start.
bool waitFor(const std::string& file) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ov::fileExists(file)) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

// Starts the writer; returns once it has written one round, with the time that
// round took (start-up time varies a lot with sanitizers and load; rounds less).
// A writer that never gets there is killed and reaped, and the start fails.
bool startWriter(const std::string& dataDir, const std::string& exportPath, const std::string& marker,
                 std::chrono::microseconds& round, Child& c) {
    std::remove(marker.c_str());
    std::remove((marker + ".looped").c_str());
    if (!spawnWriter(dataDir, exportPath, marker, c)) return false;
    const bool started = waitFor(marker);
    const auto startedAt = std::chrono::steady_clock::now();
    if (!started || !waitFor(marker + ".looped")) {
        killWriter(c);
        return false;
    }
    round = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - startedAt);
    return true;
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
        Child child;
        ASSERT_TRUE(startWriter(dataDir(), exportPath, tmp / "started", round, child))
            << "kill " << i << ": the writer did not start or never finished a round";
        // Anywhere in the next two rounds of writes.
        std::uniform_int_distribution<long> delayUs(0, 2 * std::max<long>(round.count(), 1000));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        // A writer that stopped by itself has failed a write: that must not happen.
        ASSERT_TRUE(killWriter(child)) << "the writer ended on its own";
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


}  // namespace
}  // namespace ovtest
