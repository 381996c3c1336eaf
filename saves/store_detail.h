#pragma once
// Pieces of the save store shared between its sources, and its test seams.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace ov::store_detail {

// The temporary the store writes the save through (the game uses path + ".tmp").
std::string saveTempPath(const std::string& savePath);

// Writes `bytes` to `tmp`, pushes them to the disk and moves `tmp` over `path`;
// the store's sentences on failure, and no `tmp` left behind.
bool writeVia(const std::string& path, const std::string& tmp, const std::vector<uint8_t>& bytes,
              std::string* error);
// writeVia's two halves, for a caller with a step between them: `tmp` written
// and on the disk (beside `path`, whose folder is made), then moved over `path`.
bool writeTemp(const std::string& path, const std::string& tmp, const std::vector<uint8_t>& bytes,
               std::string* error);
bool moveTempIntoPlace(const std::string& tmp, const std::string& path, std::string* error);
// Removes a temporary written by writeTemp that is not going to be used.
void removeTemp(const std::string& tmp);

// "orvanta102-YYYYMMDD-HHMMSS-mmm-NN.dat" for a local time, its milliseconds and a sequence number.
std::string backupName(const std::tm& local, int millis, int seq);

// What taking a backup came to.
struct BackupResult {
    std::string path;     // the new backup, or the newest one when it holds the same bytes; "" when none
    bool failed = false;  // there was a save to copy, but its copy could not be written
    bool unread = false;  // there is a save, but it could not be read, so nothing was copied
    std::string error;    // the write's sentence when `failed`; why the save was not read when `unread`
};

// Copies the save into a new backup. With `prune` the backups beyond the newest
// five are deleted afterwards, never `keep`. No save or an empty one leaves
// nothing to copy: an empty path, not a failure. One that cannot be read (or
// is bigger than any game file) is `unread`: it is still the user's.
BackupResult takeBackup(bool prune, const std::string& keep);

// Reads a whole file as the store does (support's readFile, or the test seam).
bool readWhole(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, bool* tooLarge);

// Deletes the backups beyond the newest five, except `keep`.
void pruneBackups(const std::string& keep);

// Test seam over the clock that stamps backups; null restores the system clock.
using ClockFn = std::chrono::system_clock::time_point (*)();
void setClockForTests(ClockFn fn);

// Test seam over the store's file reads; null restores the real call. (Moving a
// save aside has its seam in support's kept copies.)
using ReadFn = bool (*)(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, bool* tooLarge);
void setReadForTests(ReadFn fn);

}  // namespace ov::store_detail
