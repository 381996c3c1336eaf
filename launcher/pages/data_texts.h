#pragma once
// Texts of the home tab and the data tab that follow rules: the game-files
// status lines, the controller line, the saves page's information rows, the
// no-save text and the closing text of the game-files page.
#include <cstdint>
#include <string>
#include <vector>

#include "saves/save_store.h"
#include "support/config.h"

namespace ol {

// Home tab: "game files ok  ·  version 1.0  ·  verified" or the missing line.
// Without known digests (`digestsKnown` false, ov::kManifestDigestsKnown) an
// unverified copy is one that "cannot be verified", not an unverified version.
std::string homeFilesLine(bool assetsComplete, const ov::GameCfg& game, bool digestsKnown = true);
// "controller: <name>" or "no controller: mouse, keyboard and touch work too".
std::string homeControllerLine(const std::string& gamepadName);
// "a suspended game can be continued (level N)", or "" when there is none.
std::string homeSuspendedLine(const ov::SaveInfo& save);
// The empty score panel's text.
std::string homeNoScoresText(bool assetsComplete);

// Game-files page: "game files ok  ·  orvanta 1.0  ·  verified  ·  48.0 mb"
// or "no game files imported"; no size part for 0 bytes.
std::string filesStatusLine(bool assetsComplete, const ov::GameCfg& game, uint64_t importedBytes,
                            bool digestsKnown = true);
// The closing text; `anonymisedDataDir` has been through the shell's anonymizePath.
std::string filesClosingText(bool portable, const std::string& anonymisedDataDir);

// Saves page information column: one row per line, label and value.
struct InfoRow {
    std::string label;
    std::string value;
    bool pink = false;  // the suspended game's value
};
std::vector<InfoRow> saveInfoRows(const ov::SaveInfo& save, size_t backupCount);
// "No save yet: play a game first." or "The save cannot be read: " + problem.
std::string saveProblemText(const ov::SaveInfo& save, bool saveFileExists);

// The saves page's nine buttons in drawing order.
struct SaveButton {
    const char* id;
    const char* label;
    const char* help;
    int row, column;  // 1-based
};
extern const SaveButton kSaveButtons[9];
// Whether a button is disabled: the Part's rules, and the save edits
// ("sv.import", "sv.restore", "sv.touchhle", "sv.iphone", "sv.clear",
// "sv.discard") also while the game runs.
bool saveButtonDisabled(const std::string& id, const ov::SaveInfo& save, size_t backupCount, bool gameRunning);

}  // namespace ol
