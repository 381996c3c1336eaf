// The save file's path, reading, checked writing and the two edits the launcher makes.
#include "saves/save_store.h"
#include "saves/save_words.h"
#include "saves/store_detail.h"

#include "support/fileio.h"
#include "support/move_aside.h"
#include "support/move_no_replace.h"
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

// SaveStore::read; `unreadable` (optional) tells a file that is there but
// could not be read from one that is missing or of the wrong size.
bool readSave(const std::string& path, std::vector<uint8_t>& bytes, std::string* error, bool* unreadable) {
    if (unreadable) *unreadable = false;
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
        if (unreadable) *unreadable = true;
        if (error) *error = "Can't read " + path + " (permission denied or in use).";
        return false;
    }
    if (bytes.size() != save_words::kSize) {
        if (error) *error = sizeSentence(bytes.size());
        return false;
    }
    return true;
}

// Why an edit that has to read the current save was refused, and what to do.
std::string unreadSentence(const std::string& save, const std::string& reason) {
    return "The save " + save + " could not be read (" + reason +
           "); it was left as it is. Make sure no other program has it open and that you are allowed to read it "
           "(or move it somewhere else yourself), then try again.";
}

// Puts a save moved aside back when its replacement could not be put in place,
// unless something has taken its place meanwhile. "" when it is back, else the
// sentence that says where it lies.
std::string putBack(const std::string& kept, const std::string& save) {
    bool taken = false;
    const std::string failed = moveWithoutReplacing(kept, save, &taken);
    if (failed.empty()) {
        SDL_Log("save: the write failed; %s was put back as %s", kept.c_str(), save.c_str());
        return {};
    }
    const std::string reason = taken ? "another file is there now" : failed;
    SDL_Log("save: the write failed, and %s could not be put back as %s (%s)", kept.c_str(), save.c_str(),
            reason.c_str());
    return " The save that was there before is kept as " + kept + ": it could not be put back (" + reason + ").";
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
    // Built only when needed: naming the backups folder creates it.
    auto backupRefused = [&backup] {
        return "The current save was left unchanged because its backup could not be written (" +
               dropFullStop(backup.error) + "). Make sure " + Paths::data("backups/") +
               " is a folder you can write to on a disk with free space, then try again.";
    };
    // A good save whose copy could not be made is the only copy there is:
    // replacing it would lose it for good.
    if (backup.failed && SaveStore::current().valid) {
        if (error) *error = backupRefused();
        SDL_Log("save: not replaced, the backup failed: %s", backup.error.c_str());
        return false;
    }
    // A save that could not be read, or a damaged one that could not be copied,
    // is no less the user's: restoring over it is what they came for, so it is
    // moved beside the save, as the game does before it writes. The new save is
    // written and on the disk before the old one leaves its place, so a kill or
    // a power cut finds one save or the other there: only the two moves below
    // leave the name empty.
    const std::string target = SaveStore::path();
    const std::string tmp = store_detail::saveTempPath(target);
    if (!store_detail::writeTemp(target, tmp, bytes, error)) return false;
    std::string kept;
    if (backup.unread || backup.failed) {
        std::string why;
        kept = moveAsideUnread(target, &why);
        if (kept.empty()) {
            store_detail::removeTemp(tmp);
            if (error) *error = backup.unread ? unreadSentence(target, backup.error) : backupRefused();
            SDL_Log("save: %s was not replaced: it could not be %s (%s) and could not be moved aside (%s)",
                    target.c_str(), backup.unread ? "read" : "backed up", backup.error.c_str(), why.c_str());
            return false;
        }
        SDL_Log("save: %s could not be %s; it was kept as %s before the new save was written", target.c_str(),
                backup.unread ? "read" : "backed up", kept.c_str());
    }
    if (!store_detail::moveTempIntoPlace(tmp, target, error)) {
        if (!kept.empty()) {
            const std::string lost = putBack(kept, target);
            if (error) *error += lost;
        }
        return false;
    }
    store_detail::pruneBackups(keep);
    SDL_Log("save: wrote %s (hiscore %d, suspended %d)", target.c_str(), info.highScores[0],
            info.suspended ? 1 : 0);
    // Only a copy in the backups folder counts: one moved aside is not a backup.
    if (backedUp) *backedUp = !backup.path.empty();
    return true;
}

// The current save for an edit of its words: false with the store's sentence,
// or with what to do when the file is there but could not be read.
bool readForEdit(const std::string& save, std::vector<uint8_t>& bytes, std::string* error) {
    bool unreadable = false;
    if (readSave(save, bytes, error, &unreadable)) return true;
    if (unreadable && error) *error = unreadSentence(save, "permission denied or in use");
    return false;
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
    return readSave(path, bytes, error, nullptr);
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
    if (!readForEdit(save, bytes, error)) return false;
    for (size_t w = save_words::kScore; w < save_words::kHiscore + 5; ++w) save_words::setI32(bytes, w, 0);
    return write(bytes, error, backedUp);
}

bool SaveStore::discardSuspended(std::string* error, bool* backedUp) {
    const std::string save = path();
    if (!fileExists(save)) return true;
    std::vector<uint8_t> bytes;
    if (!readForEdit(save, bytes, error)) return false;
    if (save_words::i32(bytes, save_words::kContinue) == 0) return true;
    save_words::setI32(bytes, save_words::kContinue, 0);
    return write(bytes, error, backedUp);
}

}  // namespace ov
