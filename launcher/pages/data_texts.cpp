// The home tab's and data tab's rule-bound texts and the saves page's buttons.
#include "data_texts.h"

#include <cmath>
#include <cstdio>

namespace ol {

namespace {
const char* kDot = "  \xC2\xB7  ";  // two blanks, the middle dot, two blanks

// A verified dump always reads "verified". Otherwise `digestsKnown` decides the word: with digests
// it is an "unverified version", and without them the copy "cannot be verified". For example,
// dump_verified false and digestsKnown false gives "cannot be verified".
const char* verifiedWord(const ov::GameCfg& game, bool digestsKnown) {
    if (game.dump_verified) return "verified";
    return digestsKnown ? "unverified version" : "cannot be verified";
}
}

// Missing files return the import hint at once, so no version or verification word appears.
// Otherwise the parts are joined with kDot. The version part is left out entirely when
// dump_version is empty, leaving "game files ok" plus the verification word.
std::string homeFilesLine(bool assetsComplete, const ov::GameCfg& game, bool digestsKnown) {
    if (!assetsComplete) return "game files missing: import your copy from the data tab";
    std::string s = "game files ok";
    if (!game.dump_version.empty()) s += std::string(kDot) + "version " + game.dump_version;
    s += std::string(kDot) + verifiedWord(game, digestsKnown);
    return s;
}

// An empty name is how the caller says no controller is connected, so an unnamed pad would read as
// none.
std::string homeControllerLine(const std::string& gamepadName) {
    return gamepadName.empty() ? "no controller: mouse, keyboard and touch work too" : "controller: " + gamepadName;
}

std::string homeSuspendedLine(const ov::SaveInfo& save) {
    // The line exists only for a readable save that holds a suspended run. Callers get an empty
    // string otherwise and can test empty() to hide it.
    if (!save.valid || !save.suspended) return {};
    return "a suspended game can be continued (level " + std::to_string(save.level) + ")";
}

std::string homeNoScoresText(bool assetsComplete) {
    return assetsComplete ? "No high scores yet. Play a game and they show up here."
                          : "Your scores appear here after you play.";
}

std::string filesStatusLine(bool assetsComplete, const ov::GameCfg& game, uint64_t importedBytes,
                            bool digestsKnown) {
    if (!assetsComplete) return "no game files imported";
    // Unlike the home line, the version part is always present here, and "?" stands in for an
    // empty dump_version.
    std::string s = std::string("game files ok") + kDot + "orvanta " +
                    (game.dump_version.empty() ? std::string("?") : game.dump_version);
    s += std::string(kDot) + verifiedWord(game, digestsKnown);
    // A zero byte count drops the size part instead of showing "0.0 mb".
    if (importedBytes != 0) {
        char b[64];
        // The size is in binary megabytes with one decimal. For example, 50331648 bytes / 1048576
        // = 48.0, shown as "48.0 mb".
        std::snprintf(b, sizeof b, "%.1f mb", double(importedBytes) / 1048576.0);
        s += std::string(kDot) + b;
    }
    return s;
}

std::string filesClosingText(bool portable, const std::string& anonymisedDataDir) {
    if (portable)
        return "Portable mode is on: settings, saves and game files are kept in the data folder next to the launcher.";
    // The data directory only appears in the non-portable text. In portable mode the folder is
    // described as next to the launcher.
    return "Settings, saves and game files are kept in your user folder (" + anonymisedDataDir +
           "). For portable mode, put an empty file named portable.txt next to the launcher.";
}

std::vector<InfoRow> saveInfoRows(const ov::SaveInfo& save, size_t backupCount) {
    // An unreadable save (valid false) yields only the backups row. A valid one yields last score,
    // suspended game, an optional life row, and camera zoom, then backups, in that order.
    std::vector<InfoRow> rows;
    if (save.valid) {
        rows.push_back({"last score", std::to_string(save.lastScore)});
        if (save.suspended) {
            // The trailing true sets the row's pink flag, the only row that uses it.
            rows.push_back({"suspended game",
                            "level " + std::to_string(save.level) + kDot + "score " + std::to_string(save.score),
                            true});
            // Life is rounded to the nearest whole number before printing. For example, 62.6
            // becomes "63 / 100".
            rows.push_back({"life", std::to_string(long(std::lround(double(save.life)))) + " / 100"});
        } else if (!save.suspendedProblem.empty()) {
            // The game drops such a run at its start; say so rather than "none".
            rows.push_back({"suspended game", "cannot be continued"});
        } else {
            rows.push_back({"suspended game", "none"});
        }
        char zoom[64];
        // The zoom is printed with one decimal, so 2 shows as "2.0".
        std::snprintf(zoom, sizeof zoom, "%.1f", double(save.cameraZoom));
        rows.push_back({"camera zoom", zoom});
    }
    // This row is pushed whether or not the save is valid, so the column is never empty.
    rows.push_back({"backups", std::to_string(backupCount) + " (the last 5 are kept)"});
    return rows;
}

std::string saveProblemText(const ov::SaveInfo& save, bool saveFileExists) {
    // A missing file and a file with no recorded error both give the no-save text. Only an
    // existing file with a non-empty error shows the reason.
    if (!saveFileExists || save.error.empty()) return "No save yet: play a game first.";
    return "The save cannot be read: " + save.error;
}

// The rows and columns are 1-based and form a 3 x 3 grid in drawing order. The ids are the strings
// saveButtonDisabled compares against, so renaming one here needs the same change there.
const SaveButton kSaveButtons[9] = {
    {"sv.expdat", "export .dat", "The raw save, byte-compatible with the iPhone game.", 1, 1},
    {"sv.expjson", "export .json", "A readable copy of the save that can be imported again.", 1, 2},
    {"sv.import", "import save", "A .dat or .json save. Your current save is backed up first.", 1, 3},
    {"sv.backup", "back up now", "Copies the current save into the backups folder.", 2, 1},
    {"sv.restore", "restore", "Pick one of the last 5 backups.", 2, 2},
    {"sv.touchhle", "touchhle save", "Imports the save of the original game run in touchHLE.", 2, 3},
    {"sv.iphone", "iphone backup", "Finds the save in an unencrypted iTunes / Finder backup of your iPhone.", 3, 1},
    {"sv.clear", "clear scores", "Deletes the five high scores (asks twice, backs up first).", 3, 2},
    {"sv.discard", "discard game", "Removes the game you left in the middle.", 3, 3},
};

bool saveButtonDisabled(const std::string& id, const ov::SaveInfo& save, size_t backupCount, bool gameRunning) {
    const bool edit = id == "sv.import" || id == "sv.restore" || id == "sv.touchhle" || id == "sv.iphone" ||
                      id == "sv.clear" || id == "sv.discard";
    // The running-game check comes first, so an edit button is disabled during play even when its
    // own rule below would enable it.
    if (edit && gameRunning) return true;
    // "sv.clear" is in both lists: it is disabled while the game runs and also whenever there is
    // no valid save.
    if (id == "sv.expdat" || id == "sv.expjson" || id == "sv.backup" || id == "sv.clear") return !save.valid;
    if (id == "sv.restore") return backupCount == 0;
    // Discard needs a valid save with either a suspended run or a recorded suspended problem, the
    // same two cases where saveInfoRows shows something other than "none".
    if (id == "sv.discard") return !save.valid || (!save.suspended && save.suspendedProblem.empty());
    // Any id not named above, including "sv.touchhle" and "sv.iphone" while no game runs, is
    // enabled.
    return false;
}

}  // namespace ol
