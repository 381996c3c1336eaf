#pragma once
// Reading and writing the save file, the rules a loaded save must pass before
// the game trusts it, and the five best totals.
#include <cstdint>
#include <string>

#include "game/save_image.h"
#include "game/save_rules.h"

namespace ov {
struct EnhancementsCfg;
}

namespace savefile {

// "orvanta102.dat" in the documents folder.
std::string path();

// Zeroes `image`, then copies the first min(676, file size) bytes of the file
// over it. False (image all zeros) when the file cannot be read.
bool read(const std::string& path, SaveImage& image);

// Whether something the game would write over lies at `path`: a regular file
// (a folder in its place makes the write fail on its own).
bool exists(const std::string& path);

// A file at `path` that exists but could not be read as a save (unreadable,
// locked, beyond the read limit) is the user's only copy of it: before the
// first write over it, it is moved beside the save as "orvanta102-unread-N.dat"
// (N one above the highest there; only the newest five stay), with a log line.
// The new path, or "" when it could not be moved (then nothing may be written
// over it; the log line gives the reason).
std::string keepUnread(const std::string& path);

// Replaces the file with the 676 bytes through the runtime's atomic write
// (a temporary beside it, renamed over the old file). True on success.
bool write(const std::string& path, const SaveImage& image);

// What loadChecked changed.
struct Repair {
    bool scoresClamped = false;      // a last or best score was outside 0..99999
    bool suspendedDropped = false;   // the suspended run failed a rule
    std::string reason;              // why it was dropped, one sentence
};

// Saves come from other machines, emulators and backups: scores are clamped
// to 0..99999; a suspended run (word 6 not 0) with a flag other than 1 or
// that breaks the rules of suspendedRunProblem (the launcher's own) is
// treated as absent (word 6 = 0), with a log line.
Repair sanitize(SaveImage& image);

// The first reason the suspended run of `image` cannot be continued, or "".
std::string suspendedProblem(const SaveImage& image);

// score + levelBonus + chickBonus in 64 bits, capped at 99999 (never below 0).
int32_t gameOverTotal(int64_t score, int64_t levelBonus, int64_t chickBonus);

// Whether the settings keep the best totals unchanged (infinite life, a start
// level above 1 or slow motion).
bool highScoresFrozen(const ov::EnhancementsCfg& e);

// Puts total at the first place whose entry is at most total, moving the
// rest down (the last drops out). The place 0..4, or -1 when not entered.
int insertHighScore(int32_t hiScores[5], int32_t total);

}  // namespace savefile
