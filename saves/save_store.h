#pragma once
// The launcher's view of the game's save file: reading, checking, atomic
// replacement, time-stamped backups, the JSON export and import, and finding
// saves left by touchHLE or in an iPhone backup. Every call goes to the disk
// and returns at once; failures come back as false (or an empty text) plus one
// sentence through an optional error string, which is only written on failure.
#include <cstdint>
#include <string>
#include <vector>

namespace ov {

// The summary of a checked save image.
struct SaveInfo {
    bool valid = false;
    std::string error;  // the first problem found; empty when valid
    int32_t lastScore = 0;
    int32_t highScores[5] = {0, 0, 0, 0, 0};
    bool suspended = false;  // a suspended run the game can continue
    int32_t level = 0;
    int32_t score = 0;
    int32_t count = 0;
    int32_t miss = 0;
    float life = 0.0f;
    float cameraZoom = 0.0f;
    int32_t chick = 0;
    // Why the run the save holds (word 6 is 1) cannot be continued; empty when
    // it can or there is none. Such a save stays valid: the game drops the run
    // and plays on with the scores.
    std::string suspendedProblem;
};

class SaveStore {
public:
    // Documents/orvanta102.dat in the data folder. Worked out once per data
    // folder, so calling it every frame creates no folder and costs no disk access.
    static std::string path();

    // Empties `bytes`, then reads the whole file; true only for exactly 676 bytes
    // (a file of another size stays in `bytes`).
    static bool read(const std::string& path, std::vector<uint8_t>& bytes, std::string* error);

    // Checks an image; never fails, the verdict is in `valid` and `error`.
    static SaveInfo parse(const std::vector<uint8_t>& bytes);

    // parse(read(path())); a failed read gives an invalid SaveInfo with its sentence.
    static SaveInfo current();

    // Checks the image, backs the current save up, replaces the save file. A
    // valid current save whose backup cannot be written is left in place and the
    // write refused. One that cannot be read, or a damaged one whose backup
    // cannot be written, is moved beside itself as orvanta102-unread-N.dat
    // first (as the game does); when even that fails the write is refused.
    // `backedUp` (optional) tells on success whether a backup of the replaced
    // save exists in the backups folder: false when there was nothing to copy
    // or the save was only moved aside.
    static bool write(const std::vector<uint8_t>& bytes, std::string* error, bool* backedUp = nullptr);

    // Backs the current save up; returns the backup's path (the newest backup's
    // when it already holds the same bytes), or "" when there was nothing to back
    // up or the copy failed. Keeps the five newest backups.
    static std::string backup();

    // Backup files, newest first.
    static std::vector<std::string> backups();

    // Makes any readable, valid 676-byte file the save (the current one is backed
    // up first, as by write). The file restored from is never deleted by the backup pruning.
    static bool restore(const std::string& backupPath, std::string* error, bool* backedUp = nullptr);

    // Sets the last score and the five high scores to 0 and writes. Like
    // discardSuspended, refused (the save left as it is) when the save cannot be read.
    static bool clearHighScores(std::string* error, bool* backedUp = nullptr);

    // Clears the suspended-game flag and writes (nothing when already clear).
    static bool discardSuspended(std::string* error, bool* backedUp = nullptr);

    // Writes the current save as a readable JSON export to `path` (atomically).
    static bool exportJson(const std::string& path, std::string* error);

    // Takes a JSON export or a raw 676-byte save and makes it the save.
    static bool importFile(const std::string& path, std::string* error, bool* backedUp = nullptr);

    // A save left by touchHLE below `hint` ("" when none).
    static std::string findTouchHLESave(const std::string& hint);

    // The save inside an unencrypted iPhone backup at `folder` (a backup or a
    // folder of backups); "" and a sentence when there is none.
    static std::string findInIPhoneBackup(const std::string& folder, std::string* error);

    // The hashed name of the save inside an iPhone backup.
    static std::string backupFileName();
};

// Replaces `path` with `bytes` so that readers see the old or the new file,
// never a part: written beside it under path + ".tmp", pushed to the disk, then
// moved over it in one step.
bool atomicWrite(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

// The backup files, newest first.
std::vector<std::string> listBackups();

}  // namespace ov
