// The shortcuts tab: what both shortcuts start, and the desktop and Start-menu rows with
// their create and remove buttons.
#include "App.h"
#include "pages/shortcut_rows.h"
#include "saves/shortcuts.h"
#include "shell/path_text.h"
#include "support/fileio.h"
#include "support/paths.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"

namespace ol {

// Asks the system about both places; the page's rows and buttons follow these two flags.
void App::refreshShortcuts() {
    desktopShortcut = ov::Shortcuts::exists(ov::ShortcutPlace::Desktop);
    menuShortcut = ov::Shortcuts::exists(ov::ShortcutPlace::StartMenu);
}

void App::pageShortcuts(const oui::Rect& r) {
    oui::UI& ui = oui::ui();
    oui::Theme& t = oui::theme();
    const int x = r.x, y = r.y, w = r.w, h = r.h;
    // The target is read from the config every frame, and a change is saved at once.
    int choice = shortcutChoice(*cfg);
    static const std::vector<std::string> targets{"the launcher", "the game"};
    if (ui.selector("sc.target", {x, y, w, 34}, "shortcuts start", targets, choice,
                    "The launcher (settings first) or the game directly.")) {
        setShortcutChoice(*cfg, choice);
        saveConfig();
    }
    const std::string exeDir = ov::Paths::exeDir();
    // The plan is rebuilt every frame from the config, the program folder and the portable state,
    // so a moved folder is reflected the next time create is pressed.
    const ShortcutPlan plan = shortcutPlan(*cfg, exeDir, GameProcess::gameExe(), GameProcess::launcherExe(),
                                           ov::Paths::portable(), ov::fileExists(exeDir + "portable.txt"));
    // The rows use the flags as they were when the page's drawing began.
    const bool present[2] = {desktopShortcut, menuShortcut};
    // Two rows, 110 px apart: row 1 starts at y + 166.
    for (int i = 0; i < 2; ++i) {
        const ShortcutPlace& row = kShortcutRows[i];
        const ov::ShortcutPlace place = ov::ShortcutPlace(row.place);
        const int ry = y + 56 + 110 * i;
        t.band({x, ry, w, 96}, false, 0.9f);
        t.text(row.name, float(x + 20), float(ry + 14), 16, oui::pal::text, oui::Align::Left, 0, oui::Role::Display);
        t.text(shortcutStatus(present[i]), float(x + 260), float(ry + 16), 16,
               present[i] ? oui::pal::good : oui::pal::textDim, oui::Align::Left, 300, oui::Role::Body);
        const std::string dir = ov::Shortcuts::dirFor(place);
        const float lineW = float(w - 420);
        // The home folder is hidden in the shown path, which is shortened to fit w - 420. An empty
        // folder gets the line's own empty-location text.
        const std::string location =
            dir.empty() ? shortcutLocation("") : t.ellipsize(anonymizePath(dir), 14, lineW, oui::Role::Body, true);
        t.text(location, float(x + 20), float(ry + 58), 14, oui::pal::textDim, oui::Align::Left, lineW,
               oui::Role::Body);
        // The same button creates a new shortcut or rewrites an existing one, with a label to
        // match. A failure's toast lasts 6 s instead of 4 and is marked as an error.
        if (ui.button(std::string("sc.add.") + row.key, {x + w - 380, ry + 46, 180, 40}, shortcutCreateLabel(present[i]),
                      shortcutAddHelp(row, choice))) {
            std::string error;
            const bool ok =
                ov::Shortcuts::create(place, plan.target, plan.arguments, plan.workingDir, plan.target, &error);
            toast(shortcutCreatedToast(row, ok, error), ok ? 4 : 6, !ok);
            refreshShortcuts();
        }
        // Remove is disabled while the shortcut is absent, and the flag is dropped before anything
        // else draws.
        ui.disabled = !present[i];
        const bool remove = ui.button(std::string("sc.del.") + row.key, {x + w - 190, ry + 46, 180, 40}, "remove",
                                      shortcutRemoveHelp(row));
        ui.disabled = false;
        if (remove) {
            const bool ok = ov::Shortcuts::remove(place);
            toast(shortcutRemovedToast(row, ok), ok ? 4 : 5, !ok);
            refreshShortcuts();
        }
    }
    ui.textBlock({x + 16, y + 280, w - 32, h - 280},
                 "Shortcuts are only created or removed when you press these buttons. If you move the port's folder, "
                 "press update.",
                 15, oui::pal::textDim, oui::Align::Left, oui::Role::Body);
    // Focus starts on the target selector only when nothing holds it.
    if (ui.focusId.empty()) ui.focus("sc.target");
}

}  // namespace ol
