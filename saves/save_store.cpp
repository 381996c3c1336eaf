// The save file's path, reading, checked writing and the two edits the launcher makes.
#include "saves/save_store.h"
#include "saves/save_words.h"
#include "saves/store_detail.h"

#include "support/fileio.h"
#include "support/paths.h"

#include <SDL3/SDL_log.h>

#include <filesystem>
#include <mutex>
#include <system_error>

namespace ov {

namespace {

// A save is 676 bytes; anything past this is not read, only measured.
constexpr size_t kReadLimit = 1 << 20;

std::string sizeSentence(uintmax_t size) {
    return "This file has " + std::to_string(size) + " bytes; a Orvanta save (orvanta102.dat) has exactly 676.";
}

std::string dropFullStop(std::string s) {
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Checked write; `keep` is a backup that pruning must not delete.
bool writeKeeping(const std::vector<uint8_t>& bytes, const std::string& keep, std::string* error, bool* backedUp) {
    const SaveInfo info = SaveStore::parse(bytes);
    if (!info.valid) {
        if (error) *error = "Not a valid Orvanta save: " + info.error;
        return false;
    }
    // Pruning waits until the new save is in place, so a failed write never
    // costs an old backup.
    const store_detail::BackupResult backup = store_detail::takeBackup(false, keep);
    // A good save whose copy could not be made is the only copy there is:
    // replacing it would lose it for good. A damaged or unreadable one is no
    // loss, and restoring over it is what the user came for.
    if (backup.failed && SaveStore::current().valid) {
        if (error)
            *error = "The current save was left unchanged because its backup could not be written (" +
                     dropFullStop(backup.error) + "). Make sure " + Paths::data("backups/") +
                     " is a folder you can write to on a disk with free space, then try again.";
        SDL_Log("save: not replaced, the backup failed: %s", backup.error.c_str());
        return false;
    }
    const std::string target = SaveStore::path();
    if (!store_detail::writeVia(target, store_detail::saveTempPath(target), bytes, error)) return false;
    store_detail::pruneBackups(keep);
    SDL_Log("save: wrote %s (hiscore %d, suspended %d)", target.c_str(), info.highScores[0],
            info.suspended ? 1 : 0);
    if (backedUp) *backedUp = !backup.path.empty();
    return true;
}

}  // namespace

std::string SaveStore::path() {
    // The launcher asks for the path every frame: building it creates the
    // Documents folder, so do that once per data folder, not per call.
    static std::mutex mutex;
    static std::string forDir, cached;
    std::lock_guard<std::mutex> lock(mutex);
    const std::string& dir = Paths::dataDir();
    if (cached.empty() || forDir != dir) {
        cached = Paths::data("Documents/") + "orvanta102.dat";
        forDir = dir;
    }
    return cached;
}

bool SaveStore::read(const std::string& path, std::vector<uint8_t>& bytes, std::string* error) {
    bytes.clear();
    if (!fileExists(path)) {
        if (error) *error = "There is no save file yet (" + path + ").";
        return false;
    }
    bool tooLarge = false;
    if (!store_detail::readWhole(path, bytes, kReadLimit, &tooLarge)) {
        if (tooLarge) {
            std::error_code ec;
            const uintmax_t size = std::filesystem::file_size(fsPath(path), ec);
            if (error) *error = sizeSentence(ec ? kReadLimit + 1 : size);
            return false;
        }
        bytes.clear();
        if (error) *error = "Can't read " + path + " (permission denied or in use).";
        return false;
    }
    if (bytes.size() != save_words::kSize) {
        if (error) *error = sizeSentence(bytes.size());
        return false;
    }
    return true;
}

SaveInfo SaveStore::current() {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!read(path(), bytes, &error)) {
        SaveInfo info;
        info.error = error;
        return info;
    }
    return parse(bytes);
}

bool SaveStore::write(const std::vector<uint8_t>& bytes, std::string* error, bool* backedUp) {
    return writeKeeping(bytes, {}, error, backedUp);
}

bool SaveStore::restore(const std::string& backupPath, std::string* error, bool* backedUp) {
    std::vector<uint8_t> bytes;
    if (!read(backupPath, bytes, error)) return false;
    return writeKeeping(bytes, backupPath, error, backedUp);
}

bool SaveStore::clearHighScores(std::string* error, bool* backedUp) {
    const std::string save = path();
    if (!fileExists(save)) return true;
    std::vector<uint8_t> bytes;
    if (!read(save, bytes, error)) return false;
    for (size_t w = save_words::kScore; w < save_words::kHiscore + 5; ++w) save_words::setI32(bytes, w, 0);
    return write(bytes, error, backedUp);
}

bool SaveStore::discardSuspended(std::string* error, bool* backedUp) {
    const std::string save = path();
    if (!fileExists(save)) return true;
    std::vector<uint8_t> bytes;
    if (!read(save, bytes, error)) return false;
    if (save_words::i32(bytes, save_words::kContinue) == 0) return true;
    save_words::setI32(bytes, save_words::kContinue, 0);
    return write(bytes, error, backedUp);
}

}  // namespace ov
