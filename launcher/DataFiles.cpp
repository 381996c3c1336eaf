// The data tab: its page selector and the game-files page (status, folders, re-import,
// removal and the support information).
#include "App.h"
#include "import/manifest.h"
#include "pages/data_texts.h"
#include "shell/path_text.h"
#include "support/paths.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"

namespace ol {

void App::pageData(const oui::Rect& r) {
    oui::UI& ui = oui::ui();
    static const std::vector<std::string> pages{"game files", "saves"};
    // Switching pages leaves the backup-restore mode.
    if (ui.selector("data.page", {r.x, r.y, r.w, 34}, "page", pages, dataPage, "Left / right switches the page."))
        restoreMode = false;
    const oui::Rect area{r.x, r.y + 46, r.w, r.h - 46};
    // Any page other than 0 is the saves page.
    if (dataPage != 0)
        dataSavesPage(area);
    else
        dataFilesPage(area);
    // If nothing holds focus, it goes to the page selector.
    if (ui.focusId.empty()) ui.focus("data.page");
    // An export target that exists: asked over the page, written on "replace".
    if (pendingExport.askOverwrite) {
        // Answer 0 runs the export and shows its result. Any answer clears the plan, and a
        // negative one keeps it, so the box is asked again next frame.
        const int answer = ui.messageBox("overwrite", kOverwriteTitle, overwriteQuestion(pendingExport.target),
                                         {"replace", "cancel"});
        if (answer == 0) {
            const Toast t = runExport(pendingExportKind, pendingExport.target);
            toast(t.text, t.seconds, t.error);
        }
        if (answer >= 0) pendingExport = ExportPlan{};
    }
}

void App::dataFilesPage(const oui::Rect& a) {
    oui::UI& ui = oui::ui();
    oui::Theme& t = oui::theme();
    // Green when all game files are present, warn colour otherwise.
    t.text(filesStatusLine(assetsComplete, cfg->game, importedBytes, ov::kManifestDigestsKnown), float(a.x + 16),
           float(a.y), 16, assetsComplete ? oui::pal::good : oui::pal::warn, oui::Align::Left, float(a.w - 32),
           oui::Role::Body);
    // Shown only when an import source is recorded, with the home folder hidden and the path
    // shortened to 90.
    if (!cfg->game.dump_source.empty())
        t.text("imported from " + shortPath(anonymizePath(cfg->game.dump_source), 90), float(a.x + 16),
               float(a.y + 26), 14, oui::pal::textDim, oui::Align::Left, float(a.w - 32), oui::Role::Body);
    // Two columns with a 12 px gap: with a.w = 812 each is 400 wide and the second starts at a.x +
    // 412.
    const int col = (a.w - 12) / 2;
    auto cell = [&](int row, int column) {
        return oui::Rect{a.x + column * (col + 12), a.y + 60 + 46 * row, col, 40};
    };
    if (ui.button("data.reimport", cell(0, 0), "re-import game files",
                  "Runs the import wizard again (e.g. after moving your copy)."))
        enterWizard(Find);
    // Removing the files, and opening their folder below, are disabled until the import is
    // complete. Each is re-enabled right after, so later buttons are not affected.
    ui.disabled = !assetsComplete;
    if (ui.button("data.remove", cell(0, 1), "remove imported files",
                  "Deletes the copied pictures and sounds from the data folder. Your own copy is not touched."))
        overlay = Overlay::Remove;
    ui.disabled = false;
    if (ui.button("data.open", cell(1, 0), "open data folder", "Settings, saves, backups and logs."))
        openFolder(ov::Paths::dataDir());
    if (ui.button("data.logs", cell(1, 1), "open logs folder", "The last 10 logs of the game and of the launcher."))
        openFolder(ov::Paths::logsDir());
    ui.disabled = !assetsComplete;
    if (ui.button("data.assets", cell(2, 0), "open game files folder", "The imported pictures and sounds."))
        openFolder(cfg->assetsDir());
    ui.disabled = false;
    if (ui.button("data.support", cell(2, 1), "copy support info",
                  "Version, system, displays, controllers and settings for a bug report. Your home folder is shown "
                  "as ~."))
        copySupportInfo();
    // Starts 20 px under the third button row, which ends at a.y + 192.
    ui.textBlock({a.x + 16, a.y + 212, a.w - 32, a.h - 212},
                 filesClosingText(ov::Paths::portable(), anonymizePath(ov::Paths::dataDir())), 15, oui::pal::textDim,
                 oui::Align::Left, oui::Role::Body);
}

}  // namespace ol
