// Shortcut targets, arguments and the texts of the shortcuts tab.
#include "shortcut_rows.h"

namespace ol {

// Only the exact text "game" picks the game; "Game" or "" give 0, the launcher.
int shortcutChoice(const ov::Config& cfg) { return cfg.launcher.shortcut_target == "game" ? 1 : 0; }

bool setShortcutChoice(ov::Config& cfg, int choice) {
    // Any choice other than 1 stores "launcher", so 2 or -1 also pick the launcher.
    std::string v = choice == 1 ? "game" : "launcher";
    // An unchanged choice returns false, so no change is reported.
    if (cfg.launcher.shortcut_target == v) return false;
    cfg.launcher.shortcut_target = v;
    return true;
}

ShortcutPlan shortcutPlan(const ov::Config& cfg, const std::string& exeDir, const std::string& gameExe,
                          const std::string& launcherExe, bool portable, bool portableTxtExists) {
    ShortcutPlan p;
    p.target = shortcutChoice(cfg) == 1 ? gameExe : launcherExe;
    p.workingDir = exeDir;
    // Strips every trailing '/' or '\\', e.g. "C:\\Games\\Orvanta\\" gives "C:\\Games\\Orvanta".
    while (!p.workingDir.empty() && (p.workingDir.back() == '/' || p.workingDir.back() == '\\'))
        p.workingDir.pop_back();
    // With portable.txt present the argument is left out; only portable mode without that file
    // carries "--portable".
    if (portable && !portableTxtExists) p.arguments = "--portable";
    return p;
}

std::string shortcutAddHelp(const ShortcutPlace& row, int choice) {
    // Choice 1 names the game and any other value the launcher, as shortcutChoice reads it.
    return std::string("Creates a ") + row.name + " shortcut to " + (choice == 1 ? "the game." : "the launcher.");
}

std::string shortcutRemoveHelp(const ShortcutPlace& row) {
    return std::string("Removes the ") + row.name + " shortcut.";
}

std::string shortcutStatus(bool present) { return present ? "shortcut present" : "no shortcut"; }

std::string shortcutCreateLabel(bool present) { return present ? "update" : "add"; }

std::string shortcutLocation(const std::string& anonymisedDir) {
    // An empty folder stands for a place this system cannot locate.
    return anonymisedDir.empty() ? std::string("location unknown on this system") : anonymisedDir;
}

std::string shortcutCreatedToast(const ShortcutPlace& row, bool ok, const std::string& error) {
    // A failed creation shows the error passed in; a failed removal has no detail to add.
    return ok ? std::string(row.name) + " shortcut created" : "could not create the shortcut: " + error;
}

std::string shortcutRemovedToast(const ShortcutPlace& row, bool ok) {
    return ok ? std::string(row.name) + " shortcut removed" : std::string("could not remove the shortcut");
}

}  // namespace ol
