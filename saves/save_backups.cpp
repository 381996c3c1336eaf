// Time-stamped backups of the save: de-duplicated against the newest, five kept.
#include "saves/save_store.h"
#include "saves/store_detail.h"

#include "support/fileio.h"
#include "support/log.h"
#include "support/paths.h"

#include <SDL3/SDL_log.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace ov {

namespace {

// Pruning leaves this many newest backups, plus the one named by `keep` when it is older.
constexpr size_t kKeep = 5;
// Sequence numbers 0..99 are tried. If all 100 names exist, the loop ends on the seq-99 name and
// that file is written over.
constexpr int kMaxSequence = 99;

// Null means the system clock. Atomic, so setClockForTests can swap it while another thread reads
// it.
std::atomic<store_detail::ClockFn> gClock{nullptr};

std::chrono::system_clock::time_point now() {
    store_detail::ClockFn fn = gClock.load();
    return fn ? fn() : std::chrono::system_clock::now();
}

bool startsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }
bool endsWith(const std::string& s, const std::string& x) {
    return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}

std::string backupsDir() { return Paths::data("backups/"); }

}  // namespace

namespace store_detail {

void setClockForTests(ClockFn fn) { gClock.store(fn); }

// Every field is zero-padded to a fixed width, so string order matches time order, then sequence.
// listBackups relies on this for its newest-first sort.
std::string backupName(const std::tm& t, int millis, int seq) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "orvanta102-%04d%02d%02d-%02d%02d%02d-%03d-%02d.dat", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, millis, seq);
    return buf;
}

// Two passes. First, every stale "orvanta102-*.dat.tmp" in the folder is removed. Then each entry
// past the first kKeep of the newest-first list is removed, except `keep`.
void pruneBackups(const std::string& keep) {
    // Temporaries of backups whose writing was cut short (a killed launcher) are never read again.
    const std::string dir = backupsDir();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(fsPath(dir), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = fromFsPath(it->path().filename());
        if (startsWith(name, "orvanta102-") && endsWith(name, ".dat.tmp")) {
            std::error_code rm;
            std::filesystem::remove(it->path(), rm);
        }
    }
    const std::vector<std::string> all = listBackups();
    for (size_t i = kKeep; i < all.size(); ++i) {
        std::error_code ec;
        // The file a restore reads from stays, however its path was spelled.
        if (!keep.empty() && (all[i] == keep || std::filesystem::equivalent(fsPath(all[i]), fsPath(keep), ec)))
            continue;
        std::filesystem::remove(fsPath(all[i]), ec);
    }
}

// Returns an empty result when there is no save or it is empty. It returns an unread result with a
// reason when the save cannot be read. When the bytes equal the newest backup, that backup's path
// is returned and nothing is written.
BackupResult takeBackup(bool prune, const std::string& keep) {
    const std::string save = SaveStore::path();
    std::vector<uint8_t> bytes;
    if (!fileExists(save)) return {};
    // Copied whole through memory: whatever sits at the save's place, a file
    // bigger than any file of the game is not pulled in (and not backed up).
    bool tooLarge = false;
    if (!readWhole(save, bytes, kMaxGameFileBytes, &tooLarge)) {
        BackupResult unread;
        unread.unread = true;
        unread.error = tooLarge ? "it has more than " + std::to_string(kMaxGameFileBytes >> 20) + " MiB"
                                : "permission denied or in use";
        return unread;
    }
    if (bytes.empty()) return {};

    const std::vector<std::string> existing = listBackups();
    if (!existing.empty()) {
        std::vector<uint8_t> newest;
        if (readFile(existing.front(), newest, kMaxGameFileBytes) && newest == bytes)
            return {existing.front(), false, false, {}};
    }

    const std::string dir = backupsDir();
    makeDirs(dir);
    const auto t = now();
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch());
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    // time_since_epoch is negative before 1970, and % then gives -999..0. Adding 1000 keeps millis
    // in 0..999: -250 becomes 750.
    int millis = static_cast<int>(sinceEpoch.count() % 1000);
    if (millis < 0) millis += 1000;
    const std::tm local = log_detail::localTime(secs);

    std::string name;
    for (int seq = 0; seq <= kMaxSequence; ++seq) {
        name = dir + backupName(local, millis, seq);
        if (!fileExists(name)) break;
    }
    BackupResult result;
    if (!atomicWrite(name, bytes, &result.error)) {
        result.failed = true;
        return result;
    }
    // Pruning runs only after the new backup is on disk, so the old ones are never removed first.
    if (prune) pruneBackups(keep);
    SDL_Log("save: backup %s", name.c_str());
    result.path = name;
    return result;
}

}  // namespace store_detail

// Only names ending in ".dat" are listed, so the ".dat.tmp" temporaries are left out. All paths
// share one folder prefix, so sorting them descending orders by name, newest first.
std::vector<std::string> listBackups() {
    std::vector<std::string> out;
    const std::string dir = backupsDir();
    std::error_code ec;
    std::filesystem::directory_iterator it(fsPath(dir), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = fromFsPath(it->path().filename());
        if (startsWith(name, "orvanta102-") && endsWith(name, ".dat")) out.push_back(dir + name);
    }
    std::sort(out.begin(), out.end(), std::greater<std::string>());
    return out;
}

// No `keep`, so any backup past the newest five may be removed. The result is empty when nothing
// was backed up or writing failed.
std::string SaveStore::backup() { return store_detail::takeBackup(true, {}).path; }

std::vector<std::string> SaveStore::backups() { return listBackups(); }

}  // namespace ov
