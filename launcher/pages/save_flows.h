#pragma once
// The saves page's decisions without drawing: previewing and importing a
// save, exporting it as .dat or JSON, backing up and restoring, and looking
// for saves left by touchHLE or in iPhone backups. Each returns what the page
// shows (a footer message or a message-box text); the page draws it and
// refreshes its cached save state afterwards.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "saves/save_store.h"

namespace ol {

// A footer message.
struct Toast {
    std::string text;   // empty: nothing to show
    double seconds = 0;
    bool error = false;
};

// While the game runs it writes the save when it ends and would silently undo
// any change made now, so the save edits (import, restore, clear high scores,
// discard the suspended game) wait; the footer says why.
inline constexpr const char* kSaveEditsWaitLine =
    "the game is running: save changes wait until it ends (it writes the save when it closes)";
bool saveEditsAllowed(bool gameRunning);
Toast saveEditsBlockedToast();

// The extension of the path's last component, A to Z lower-cased (".json"),
// "" when it has none.
std::string lowerExtension(const std::string& path);

// ---- import --------------------------------------------------------------

enum class PreviewKind {
    ImportedNow,  // a .json export, imported at once: show `toast`
    Offer,        // a valid raw save: ask with the import box, keep `bytes`
    Info,         // cannot be read or not a save: show `infoText` in a box
    Blocked,      // the game runs: show `toast`
};

struct SavePreview {
    PreviewKind kind = PreviewKind::Info;
    std::string path;            // the file offered
    std::vector<uint8_t> bytes;  // the bytes the box previews; exactly these get imported
    ov::SaveInfo info;           // their checked state (empty state unless read)
    std::string infoText;
    Toast toast;
};

SavePreview previewSave(const std::string& path, bool gameRunning);

// "import" in the preview box: writes the previewed bytes (never the file
// read again, which may have changed or may start with '{' and be taken for
// a JSON export), backing the current save up first.
Toast importPreviewed(const SavePreview& preview, bool gameRunning);

// ---- export --------------------------------------------------------------

enum class ExportKind { Dat, Json };

struct ExportPlan {
    std::string target;       // the file that will be written
    bool askOverwrite = false;  // it exists and nobody has agreed to replace it yet
};

// The target for a chosen path: a folder gets "orvanta102.dat" or
// "orvanta102.json" inside it; a file gets ".dat" / ".json" appended unless
// it already has that extension (any case). An existing target is asked about
// when the choice came from the built-in browser or the name was changed
// here; a system save dialog has asked already.
ExportPlan planExport(ExportKind kind, const std::string& chosen, bool fromBrowser);

// Writes the current save to `target` (atomically in both forms).
Toast runExport(ExportKind kind, const std::string& target);

inline constexpr const char* kOverwriteTitle = "replace the file?";
std::string overwriteQuestion(const std::string& target);

// ---- backups ---------------------------------------------------------------

// "back up now": "backup made: <name>", "nothing to back up" when there is
// no save or it is empty, and "could not back up: <sentence>" when the copy
// could not be written.
Toast backUpNow();

// Restores backups[index]; the backup restored from is never pruned.
Toast restoreBackup(const std::vector<std::string>& backups, int index, bool gameRunning);

// The backup list's items: file names, newest first, or "(no backups yet)".
std::vector<std::string> backupListItems(const std::vector<std::string>& backups);

// ---- finding saves ---------------------------------------------------------

// Where iPhone backups live: APPDATA + "/Apple Computer/MobileSync/Backup",
// then home + "Apple/MobileSync/Backup" and home +
// "Library/Application Support/MobileSync/Backup" (home ends with a
// separator). A missing source leaves its roots out.
std::vector<std::string> iPhoneBackupRoots(const char* appData, const char* home);

// Asks the finder with each existing root in turn, so its newest-first order
// across the backups of a root holds; the first save found, or "".
using BackupFinder = std::function<std::string(const std::string& folder)>;
std::string searchIPhoneBackups(const std::vector<std::string>& roots, const BackupFinder& finder);
// The same with the save store's finder and the real environment.
std::string searchIPhoneBackups();

// The folder the touchHLE program lies in, searched for its sandbox's save;
// "" when the program path is empty or holds no save.
std::string touchHleSaveBeside(const std::string& touchHleProgram);

inline constexpr const char* kChooseTouchHle = "choose the touchHLE folder";
inline constexpr const char* kChooseBackup = "choose the iPhone backup folder";

// A folder the user picked: the save path found, or the text for the note box.
struct FolderSearch {
    std::string savePath;
    std::string infoText;
};
FolderSearch searchTouchHleFolder(const std::string& folder);
FolderSearch searchBackupFolder(const std::string& folder);

}  // namespace ol
