// Save import, export, backup and restore decisions over the save store.
#include "save_flows.h"

#include <SDL3/SDL.h>

#include "support/atomic_file.h"
#include "support/fileio.h"
#include "support/paths.h"

namespace ol {

namespace {

// Footer durations in seconds: a failure stays 6, a success 4.
constexpr double kOk = 4, kFail = 6;

Toast ok(std::string text) { return {std::move(text), kOk, false}; }
Toast fail(std::string text) { return {std::move(text), kFail, true}; }

// Only the last component goes into messages, e.g. "C:/x/orvanta102.dat" gives "orvanta102.dat".
std::string fileName(const std::string& path) { return ov::fromFsPath(ov::fsPath(path).filename()); }

// A backup is only claimed when one exists: with no save before, there was nothing to copy.
Toast imported(bool backedUp) {
    return ok(backedUp ? "save imported (the previous one was backed up)" : "save imported");
}

// Either separator counts, so a folder ending in '/' or '\\' is not given a second one.
bool endsWithSeparator(const std::string& p) { return !p.empty() && (p.back() == '/' || p.back() == '\\'); }

}  // namespace

// Import, preview and restore check this first, so a running game blocks them before anything is
// read or written.
bool saveEditsAllowed(bool gameRunning) { return !gameRunning; }

Toast saveEditsBlockedToast() { return fail(kSaveEditsWaitLine); }

std::string lowerExtension(const std::string& path) {
    std::string ext = ov::fromFsPath(ov::fsPath(path).filename().extension());
    // Only ASCII A to Z is folded, so ".JSON" becomes ".json" while other bytes pass unchanged.
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return ext;
}

// Order of decisions: blocked while the game runs, then a .json path imported at once, then the
// raw file read, parsed and offered only when valid.
SavePreview previewSave(const std::string& path, bool gameRunning) {
    SavePreview p;
    p.path = path;
    if (!saveEditsAllowed(gameRunning)) {
        p.kind = PreviewKind::Blocked;
        p.toast = saveEditsBlockedToast();
        return p;
    }
    // A .json export is imported straight from its file with no preview box, so it never reaches
    // Offer.
    if (lowerExtension(path) == ".json") {
        p.kind = PreviewKind::ImportedNow;
        std::string err;
        bool backedUp = false;
        p.toast = ov::SaveStore::importFile(path, &err, &backedUp) ? imported(backedUp)
                                                                    : fail("could not import: " + err);
        return p;
    }
    std::string err;
    if (!ov::SaveStore::read(path, p.bytes, &err)) {
        // Dropping any partial read keeps bytes only in an Offer preview.
        p.bytes.clear();
        p.kind = PreviewKind::Info;
        p.infoText = "This file cannot be read: " + err;
        return p;
    }
    p.info = ov::SaveStore::parse(p.bytes);
    if (!p.info.valid) {
        p.kind = PreviewKind::Info;
        p.infoText = "This is not a Orvanta save (" + p.info.error + "). Saves are 676-byte orvanta102.dat files.";
        // Invalid bytes are cleared for the same reason: only Offer keeps bytes.
        p.bytes.clear();
        return p;
    }
    p.kind = PreviewKind::Offer;
    return p;
}

// The running state is checked again at confirmation, as the value passed now may differ from the
// one at preview.
Toast importPreviewed(const SavePreview& preview, bool gameRunning) {
    if (!saveEditsAllowed(gameRunning)) return saveEditsBlockedToast();
    // Any preview other than Offer gives an empty toast, which shows nothing.
    if (preview.kind != PreviewKind::Offer) return {};
    std::string err;
    bool backedUp = false;
    // backedUp says whether the store copied an existing save first; with none there the message
    // leaves the backup out.
    if (!ov::SaveStore::write(preview.bytes, &err, &backedUp)) return fail("could not import: " + err);
    SDL_Log("save: imported %s", preview.path.c_str());
    return imported(backedUp);
}

// Traces for Dat: folder "C:/saves" gives "C:/saves/orvanta102.dat" (renamed); "out.DAT" stays as
// is; "out.txt" becomes "out.txt.dat" (renamed).
ExportPlan planExport(ExportKind kind, const std::string& chosen, bool fromBrowser) {
    const char* ext = kind == ExportKind::Dat ? ".dat" : ".json";
    ExportPlan plan;
    bool renamed = false;
    if (ov::dirExists(chosen)) {
        plan.target = chosen + (endsWithSeparator(chosen) ? "" : "/") + "orvanta102" + ext;
        renamed = true;
    } else {
        plan.target = chosen;
        if (lowerExtension(chosen) != ext) {
            plan.target += ext;
            renamed = true;
        }
    }
    // A folder already at the target name counts as existing too.
    const bool exists = ov::fileExists(plan.target) || ov::dirExists(plan.target);
    // A system save dialog that returned this exact name has asked already, so only the built-in
    // browser or a changed name asks here.
    plan.askOverwrite = exists && (fromBrowser || renamed);
    return plan;
}

Toast runExport(ExportKind kind, const std::string& target) {
    std::string err;
    if (kind == ExportKind::Json) {
        if (!ov::SaveStore::exportJson(target, &err)) return fail("export failed: " + err);
        return ok("save exported: " + fileName(target));
    }
    std::vector<uint8_t> bytes;
    // A missing or unreadable current save fails here, before the target is touched.
    if (!ov::SaveStore::read(ov::SaveStore::path(), bytes, &err)) return fail("export failed: " + err);
    // Through a temporary beside the target: a failed write never leaves a
    // half-written file where a good export was.
    if (!ov::writeFileAtomic(target, bytes.data(), bytes.size(), nullptr))
        return fail("export failed: cannot write the file");
    return ok("save exported: " + fileName(target));
}

std::string overwriteQuestion(const std::string& target) {
    return fileName(target) + " already exists there. Replace it with the current save?";
}

// Checks in order: no save file, unreadable, empty, then the store's copy, each with its own
// message.
Toast backUpNow() {
    const std::string save = ov::SaveStore::path();
    if (!ov::fileExists(save)) return fail("nothing to back up");
    std::vector<uint8_t> bytes;
    // The bytes read, capped at 1 << 20 = 1048576, only serve the empty check below and are not
    // reused.
    if (!ov::readFile(save, bytes, size_t(1) << 20))
        return fail("could not back up: Can't read " + save + " (permission denied or in use).");
    if (bytes.empty()) return fail("nothing to back up");
    const std::string made = ov::SaveStore::backup();
    // The store returns an empty path when no backup copy was written.
    if (made.empty())
        return fail("could not back up: Can't write a backup into " + ov::Paths::dataDir() +
                    "backups/ (no permission or the disk is full).");
    return ok("backup made: " + fileName(made));
}

Toast restoreBackup(const std::vector<std::string>& backups, int index, bool gameRunning) {
    if (!saveEditsAllowed(gameRunning)) return saveEditsBlockedToast();
    // An index outside the list, such as -1, returns an empty toast: nothing happens and nothing
    // shows.
    if (index < 0 || size_t(index) >= backups.size()) return {};
    std::string err;
    bool backedUp = false;
    if (!ov::SaveStore::restore(backups[size_t(index)], &err, &backedUp)) return fail("could not restore: " + err);
    return ok(backedUp ? "backup restored (the current save was backed up first)" : "backup restored");
}

std::vector<std::string> backupListItems(const std::vector<std::string>& backups) {
    std::vector<std::string> out;
    for (const std::string& b : backups) out.push_back(fileName(b));
    // With no backups the placeholder is item 0, but backups is empty, so restoreBackup rejects
    // index 0.
    if (out.empty()) out.push_back("(no backups yet)");
    return out;
}

// A null or empty source adds no roots; APPDATA gives one and home two, so both give three in that
// order.
std::vector<std::string> iPhoneBackupRoots(const char* appData, const char* home) {
    std::vector<std::string> roots;
    if (appData && *appData) roots.push_back(std::string(appData) + "/Apple Computer/MobileSync/Backup");
    if (home && *home) {
        std::string h = home;
        // '/' is added only when home lacks a trailing separator, e.g. "/home/u" gives
        // "/home/u/Apple/MobileSync/Backup".
        if (!endsWithSeparator(h)) h += '/';
        roots.push_back(h + "Apple/MobileSync/Backup");
        roots.push_back(h + "Library/Application Support/MobileSync/Backup");
    }
    return roots;
}

std::string searchIPhoneBackups(const std::vector<std::string>& roots, const BackupFinder& finder) {
    for (const std::string& root : roots) {
        // Missing roots are skipped without asking the finder; the first non-empty result wins.
        if (!ov::dirExists(root)) continue;
        std::string found = finder(root);
        if (!found.empty()) return found;
    }
    return {};
}

std::string searchIPhoneBackups() {
    const char* appData = SDL_getenv("APPDATA");
    // Either value may be null; iPhoneBackupRoots then leaves that source's roots out.
    const char* home = SDL_GetUserFolder(SDL_FOLDER_HOME);
    return searchIPhoneBackups(iPhoneBackupRoots(appData, home), [](const std::string& folder) {
        // The finder's error text is discarded here with a null pointer; only a found path
        // matters.
        return ov::SaveStore::findInIPhoneBackup(folder, nullptr);
    });
}

std::string touchHleSaveBeside(const std::string& touchHleProgram) {
    if (touchHleProgram.empty()) return {};
    // A bare file name has an empty parent, which returns "" without searching.
    std::string folder = ov::fromFsPath(ov::fsPath(touchHleProgram).parent_path());
    return folder.empty() ? std::string() : ov::SaveStore::findTouchHLESave(folder);
}

FolderSearch searchTouchHleFolder(const std::string& folder) {
    FolderSearch r;
    r.savePath = ov::SaveStore::findTouchHLESave(folder);
    if (r.savePath.empty())
        r.infoText = "No Orvanta save was found in that folder. Look for touchHLE_sandbox inside the touchHLE folder.";
    return r;
}

FolderSearch searchBackupFolder(const std::string& folder) {
    FolderSearch r;
    std::string err;
    r.savePath = ov::SaveStore::findInIPhoneBackup(folder, &err);
    // The store's own error text is preferred; the generic line covers a failed search that gave
    // none.
    if (r.savePath.empty()) r.infoText = err.empty() ? "Orvanta's save was not found in this backup." : err;
    return r;
}

}  // namespace ol
