// The save import and export flows: previewing a chosen save, importing the previewed
// bytes, exports into a chosen file or folder, and the touchHLE and iPhone-backup searches.
#include "App.h"
#include "pages/pick_route.h"
#include "saves/reference.h"

namespace ol {

namespace {

void show(App& app, const Toast& t) {
    if (!t.text.empty()) app.toast(t.text, t.seconds, t.error);
}

}  // namespace

// A newer file replaces whatever the import box was asking about: its own offer, its note,
// or, imported at once as a JSON export, an answer that closes the box. The box's "import"
// therefore always imports what it shows.
void App::saveImportPreview(const std::string& path) {
    SavePreview preview = previewSave(path, game.running());
    if (preview.kind == PreviewKind::Blocked) {
        // Nothing was read: a box already open keeps its preview (its "import" waits too).
        show(*this, preview.toast);
        return;
    }
    savePreview = std::move(preview);
    importSavePath = path;
    importSave = savePreview.info;
    switch (savePreview.kind) {
        case PreviewKind::ImportedNow:
            show(*this, savePreview.toast);
            refreshSave();
            if (overlay == Overlay::ImpSave) overlay = Overlay::None;
            break;
        case PreviewKind::Offer: overlay = Overlay::ImpSave; break;
        case PreviewKind::Info:
            infoText = savePreview.infoText;
            overlay = Overlay::Info;
            break;
        case PreviewKind::Blocked: break;
    }
}

void App::acceptSaveImport() {
    show(*this, importPreviewed(savePreview, game.running()));
    savePreview = SavePreview{};
    refreshSave();
}

void App::importFromTouchHle() {
    const std::string found = touchHleSaveBeside(ov::Reference::findTouchHLE(cfg->extras.touchhle_path));
    if (!found.empty()) {
        saveImportPreview(found);
        return;
    }
    toast(kChooseTouchHle, 4, false);
    openDialog(Pick::TouchHleFolder);
}

void App::importFromIPhoneBackup() {
    const std::string found = searchIPhoneBackups();
    if (!found.empty()) {
        saveImportPreview(found);
        return;
    }
    toast(kChooseBackup, 4, false);
    openDialog(Pick::BackupFolder);
}

bool App::savePicked(Pick pick, const std::string& chosen, bool fromBrowser) {
    const PickRoute route = routePick(pick, chosen);
    if (route == PickRoute::ExportDat || route == PickRoute::ExportJson) {
        const ExportKind kind = route == PickRoute::ExportDat ? ExportKind::Dat : ExportKind::Json;
        const ExportPlan plan = planExport(kind, chosen, fromBrowser);
        if (plan.askOverwrite) {
            // The saves page asks "replace the file?" and writes on "replace".
            pendingExport = plan;
            pendingExportKind = kind;
        } else {
            show(*this, runExport(kind, plan.target));
        }
        return true;
    }
    if (route == PickRoute::TouchHleFolder || route == PickRoute::BackupFolder) {
        const FolderSearch found =
            route == PickRoute::TouchHleFolder ? searchTouchHleFolder(chosen) : searchBackupFolder(chosen);
        if (!found.savePath.empty()) {
            saveImportPreview(found.savePath);
        } else {
            infoText = found.infoText;
            overlay = Overlay::Info;
        }
        return true;
    }
    return false;
}

}  // namespace ol
