#pragma once
// The shortcuts tab's rules: what both shortcuts start, with which arguments
// and in which folder, and the texts of its two rows.
#include <string>

#include "support/config.h"

namespace ol {

struct ShortcutPlace {
    int place;          // the save library's place number: desktop 0, Start menu 1
    const char* name;   // shown and used in texts
    const char* key;    // used in widget ids ("sc.add." + key)
};
inline constexpr ShortcutPlace kShortcutRows[2] = {{0, "desktop", "desk"}, {1, "start menu", "menu"}};

// 1 ("the game") only for the exact text "game", else 0 ("the launcher").
int shortcutChoice(const ov::Config& cfg);
// Stores the choice; true when the stored text changed.
bool setShortcutChoice(ov::Config& cfg, int choice);

struct ShortcutPlan {
    std::string target;      // the program the shortcut starts (also its icon)
    std::string arguments;   // "--portable" when portable mode was forced on the command line
    std::string workingDir;  // the programs' folder without trailing separators
};
// `portableTxtExists`: exeDir + "portable.txt" is a file. The game's shortcut
// never carries "--from-launcher".
ShortcutPlan shortcutPlan(const ov::Config& cfg, const std::string& exeDir, const std::string& gameExe,
                          const std::string& launcherExe, bool portable, bool portableTxtExists);

std::string shortcutAddHelp(const ShortcutPlace& row, int choice);
std::string shortcutRemoveHelp(const ShortcutPlace& row);
std::string shortcutStatus(bool present);  // "shortcut present" / "no shortcut"
std::string shortcutCreateLabel(bool present);  // "update" / "add"
// The location line: the anonymised folder, or "location unknown on this system".
std::string shortcutLocation(const std::string& anonymisedDir);
std::string shortcutCreatedToast(const ShortcutPlace& row, bool ok, const std::string& error);
std::string shortcutRemovedToast(const ShortcutPlace& row, bool ok);

}  // namespace ol
