// The shell's services wired into the application: the check/import slot and the search,
// the system dialogs and their answers, entering the wizard, folders and the clipboard.
#include <SDL3/SDL.h>

#include "App.h"
#include "import/dump_scan.h"
#include "import/import.h"
#include "pages/pick_route.h"
#include "shell/clipboard.h"
#include "shell/desktop_open.h"
#include "shell/dialog_options.h"
#include "shell/import_outcome.h"
#include "shell/path_text.h"
#include "support/paths.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"

namespace ol {

Worker::Tasks App::workerTasks = Worker::systemTasks();
AutoSearch::SearchFn App::autoSearchFn = ov::autoDetectDumps;

void App::enterWizard(Wiz step) {
    browser.close();
    mode = 0;
    wizStep = step;
    oui::ui().focus("");
    if (step == Find) startAutoDetect();
}

void App::startScan(const std::string& path) {
    // Refused while the slot works: neither the target nor the step changes then.
    if (!worker.startCheck(path)) return;
    scanTarget = path;
    wizStep = Checking;
}

void App::startImport(bool allowUnknown) {
    if (!worker.startImport(importSource(check, scanTarget), cfg->assetsDir(), allowUnknown)) return;
    wizStep = Importing;
}

void App::startAutoDetect() { autoSearch.start(ov::Paths::exeDir(), cfg->game.dump_source); }

void App::takeWorkResult() {
    std::optional<WorkResult> r = worker.take();
    if (!r) return;
    if (r->kind == WorkResult::Kind::Check) {
        check = std::move(r->check);
        // Only the checking step moves on; elsewhere the result is kept for the next import.
        if (mode != 0 || wizStep != Checking) return;
        if (check.status == ov::DumpStatus::Verified) {
            startImport(false);
        } else {
            wizStep = Result;
            focusRequest = check.status == ov::DumpStatus::UnknownVersion ? "wiz.anyway" : "wiz.other";
            oui::ui().error();
        }
        return;
    }
    imported = std::move(r->report);
    if (imported.ok) {
        onImported();
        return;
    }
    // A failed or cancelled import is shown even when the wizard was left or reopened meanwhile.
    const ShownFailure shown = importFailureShown(imported, r->cancelled);
    check.status = shown.status;
    check.message = shown.message;
    mode = 0;
    wizStep = Result;
    focusRequest = "wiz.other";
}

void App::onImported() {
    cfg->game.dump_source = check.path.empty() ? scanTarget : check.path;
    cfg->game.dump_version = check.version;
    cfg->game.dump_verified = check.status == ov::DumpStatus::Verified;
    saveConfigSoon();
    assetsComplete = ov::assetsComplete(cfg->assetsDir());
    reloadThemeSoon();
    refreshSave();
    mode = 0;
    wizStep = Setup;
    if (cfg->display.mode != "windowed")
        setupDisplay = 2;
    else
        setupDisplay = cfg->display.window_scale > 2 ? 1 : 0;
    focusRequest = "setup.next";
}

void App::openDialog(Pick pick) { dialogs.open(pick, cfg->game.dump_source, oui::gfx().window); }

void App::takeDialogAnswer() {
    std::optional<DialogAnswer> a = dialogs.take();
    if (!a) return;
    if (a->failed) {
        const BrowserRequest req = browserRequestFor(a->pick, cfg->game.dump_source);
        browserPick = a->pick;
        if (req.copyMode)
            browser.open(req.start);
        else
            browser.openFiles(req.start, req.exts, req.title, req.allowFolder);
        return;
    }
    if (!a->path.empty()) onPicked(a->pick, a->path);
}

void App::onPicked(Pick pick, const std::string& path) {
    switch (routePick(pick, path)) {
        case PickRoute::CheckCopy:
            if (mode != 0) enterWizard(Find);
            startScan(path);
            break;
        case PickRoute::PreviewSave: saveImportPreview(path); break;
        case PickRoute::Nothing: break;
        default: savePicked(pick, path, false); break;  // exports and save searches
    }
}

void App::openFolder(const std::string& path) {
    if (std::optional<FooterToast> t = ol::openFolder(path)) toast(*t);
}

void App::copySupportInfo() {
    // Said "copied" only when the clipboard took the text.
    const FooterToast t = copySupportText(supportInfo());
    toast(t);
    if (!t.error) oui::theme().sndConfirm();
}

}  // namespace ol
