// The saves page: the current save's scores and state, the nine save buttons, the backup
// list, and the cached save state every page reads (refreshSave).
#include <cstdio>
#include <filesystem>

#include "App.h"
#include "import/import.h"
#include "pages/data_texts.h"
#include "saves/save_store.h"
#include "shell/path_text.h"
#include "support/fileio.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"

namespace ol {

namespace {

// A toast with empty text shows nothing.
void show(App& app, const Toast& t) {
    if (!t.text.empty()) app.toast(t.text, t.seconds, t.error);
}

}  // namespace

// Reloads the save, its backups and the imported size, and every page reads these cached values.
void App::refreshSave() {
    save = ov::SaveStore::current();
    backups = ov::SaveStore::backups();
    // A selection past the end returns to 0: with 3 backups left, index 4 becomes 0.
    if (backupSel >= int(backups.size())) backupSel = 0;
    // The size is 0 while the import is incomplete.
    importedBytes = assetsComplete ? ov::importedSize(cfg->assetsDir()) : 0;
}

void App::dataSavesPage(const oui::Rect& a) {
    oui::UI& ui = oui::ui();
    oui::Theme& t = oui::theme();
    const int x = a.x, y = a.y, w = a.w, h = a.h;
    // The game writes the save when it ends: edits made now would be undone, so they wait.
    // The line takes the footer only while it shows nothing else, so the result of a
    // backup or an export made meanwhile (a failure too) stays for its whole time.
    const bool footerFree = toastText.empty() || toastUntil <= now;
    // A 0.25 s toast is posted again each frame while the game runs, so it goes away shortly after
    // the game ends.
    if (game.running() && !saveEditsAllowed(true) && footerFree) toast(kSaveEditsWaitLine, 0.25, false);

    // Restore mode replaces the whole page with the backup list and its two buttons.
    if (restoreMode) {
        t.text("restore a backup", float(x + 16), float(y), 16, oui::pal::text, oui::Align::Left, 0,
               oui::Role::Display);
        std::vector<std::string> items = backupListItems(backups);
        // Focus moves to the list unless something else on the page already holds it.
        if (ui.focusId.empty() || ui.focusId == "data.page") ui.focus("sv.list");
        const bool chosen = ui.list("sv.list", {x + 16, y + 36, w - 32, h - 92}, items, backupSel,
                                    "The last 5 backups, newest first. Enter restores the selected one.", 26);
        const bool doRestore = ui.button("sv.dorestore", {x + 16, y + h - 44, 260, 40}, "restore", "");
        // Enter on the list or the restore button both restore the selection, and both do nothing
        // when there are no backups.
        if ((chosen || doRestore) && !backups.empty()) {
            show(*this, restoreBackup(backups, backupSel, game.running()));
            restoreMode = false;
            refreshSave();
            // Focus returns to the restore button when the saves page is drawn again.
            focusRequest = "sv.restore";
        }
        if (ui.button("sv.cancel", {x + w - 196, y + h - 44, 180, 40}, "cancel", "") || ui.back()) {
            restoreMode = false;
            t.sndBack();
            focusRequest = "sv.restore";
        }
        return;
    }

    // Rows are drawn from the scrolled top.
    const int top = y - ui.beginScroll("saves", a);
    t.band({x, top, 300, 192}, false, 1.0f);
    t.text("high scores", float(x + 16), float(top + 8), 13.6f, oui::pal::text, oui::Align::Left, 0,
           oui::Role::Display);
    if (save.valid) {
        // Five scores 30 px apart, each right-aligned within 282 px of the band.
        for (int i = 0; i < 5; ++i) {
            const float rowTop = float(top + 40 + 30 * i);
            t.textMid(std::to_string(i + 1), float(x + 18), rowTop, 28, 13.6f, oui::pal::textDim, oui::Align::Left, 0,
                      oui::Role::Display);
            t.textMid(std::to_string(save.highScores[i]), float(x), rowTop, 28, 13.6f, oui::pal::textSoft,
                      oui::Align::Right, 282, oui::Role::Display);
        }
    } else {
        // The problem text depends on whether the save file exists at all.
        ui.textBlock({x + 16, top + 44, 268, 120}, saveProblemText(save, ov::fileExists(ov::SaveStore::path())), 16,
                     oui::pal::textDim, oui::Align::Left, oui::Role::Body);
    }
    float rowY = float(top + 6);
    // The info column fills the width to the right of the 300 px score band and its 24 px gap.
    const int colW = w - 324;
    for (const InfoRow& row : saveInfoRows(save, backups.size())) {
        t.text(row.label, float(x + 324), rowY, 16, oui::pal::textDim, oui::Align::Left, 220, oui::Role::Body);
        t.text(row.value, float(x + 324 + 230), rowY, 16, row.pink ? oui::pal::pink : oui::pal::textSoft,
               oui::Align::Left, float(colW - 230), oui::Role::Body);
        rowY += 28;
    }
    // Three columns with 12 px gaps, using 1-based column and row: with w = 900, bw = 292 and
    // column 2 starts at x + 304.
    const int bw = (w - 24) / 3;
    for (const SaveButton& b : kSaveButtons) {
        const oui::Rect br{x + (b.column - 1) * (bw + 12), top + 208 + 46 * (b.row - 1), bw, 40};
        // Disabled is set per button and cleared before the next widget.
        ui.disabled = saveButtonDisabled(b.id, save, backups.size(), game.running());
        const bool hit = ui.button(b.id, br, b.label, b.help);
        ui.disabled = false;
        if (!hit) continue;
        const std::string id = b.id;
        // Picks the action by the pressed button's id: dialogs, a backup, restore mode, the two
        // searches or a confirm box.
        if (id == "sv.expdat") openDialog(Pick::ExportDat);
        else if (id == "sv.expjson") openDialog(Pick::ExportJson);
        else if (id == "sv.import") openDialog(Pick::SaveFile);
        else if (id == "sv.backup") {
            show(*this, backUpNow());
            refreshSave();
        } else if (id == "sv.restore") {
            restoreMode = true;
            backupSel = 0;
            focusRequest = "sv.list";
        } else if (id == "sv.touchhle") importFromTouchHle();
        else if (id == "sv.iphone") importFromIPhoneBackup();
        else if (id == "sv.clear") overlay = Overlay::Clear1;
        else if (id == "sv.discard") overlay = Overlay::Discard;
    }
    t.text("save file: " + shortPath(anonymizePath(ov::SaveStore::path()), 90), float(x + 16), float(top + 356), 14,
           oui::pal::textDim, oui::Align::Left, float(w - 32), oui::Role::Body);
    // The content height is 382: the save-file line at top + 356 plus its height.
    ui.endScroll(382);
}

}  // namespace ol
