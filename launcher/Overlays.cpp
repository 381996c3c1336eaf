// The modal message boxes: which one is open, its text and buttons, and what each answer does.
#include "App.h"
#include "pages/save_flows.h"
#include "OverlayText.h"
#include "import/import.h"
#include "saves/save_store.h"
#include "shell/desktop_open.h"
#include "shell/game_log.h"
#include "support/paths.h"
#include "ui/OrvUI.h"

namespace ol {

namespace {
constexpr oui::Color kWhite{255, 255, 255, 255};
// White accents the ordinary questions; red marks the crash box, the settings-not-accepted box and
// the second clear confirmation.
constexpr oui::Color kRed{255, 0, 0, 255};

// "revert" in the keep box, or its time is up: the display section before the test run.
void revertTestedDisplay(App& app) {
    // savedDisplay holds the section from before the test run; it is restored and saved, and
    // closing the overlay stops the countdown.
    app.cfg->display = app.savedDisplay;
    app.saveConfig();
    app.toast("display settings reverted", 4, false);
    app.overlay = App::Overlay::None;
}
}  // namespace

// Does nothing unless the keep box is open; once now reaches keepDeadline it reverts without an
// answer.
void App::keepCountdown() {
    if (overlay == Overlay::Keep && now >= keepDeadline) revertTestedDisplay(*this);
}

// Each case draws the open box. messageBox gives the chosen button's index, or a negative value
// while none is chosen, so a box stays open frame after frame until it is answered.
void App::overlays() {
    oui::UI& ui = oui::ui();
    // Filled by the SaveStore calls below, for their failure toasts.
    std::string error;
    switch (overlay) {
        case Overlay::Keep: {
            const int a = ui.messageBox("keep", "keep these settings?", keepText(keepSecondsLeft(keepDeadline, now)),
                                        {"keep", "revert"}, kWhite);
            if (a == 0) {
                // The tested section becomes the new baseline, so a later revert goes back to it.
                savedDisplay = cfg->display;
                overlay = Overlay::None;
            } else if (a == 1) {
                revertTestedDisplay(*this);
            } else {
                // No answer this frame: the countdown is checked here as well, so the box reverts
                // when time runs out even with no click.
                keepCountdown();
            }
            break;
        }
        case Overlay::Crash: {
            const int a = ui.messageBox("crash", "closed unexpectedly", crashText(crashCode, crashWaitFailed, crashLog),
                                        {"copy support info", "open log", "close"}, kRed);
            if (a == 0) copySupportInfo();
            if (a == 1) {
                // A log that cannot be opened is only logged; the folder is the fallback without one.
                if (!crashLogPath.empty())
                    openFileUrl(crashLogPath);
                else
                    openFolder(ov::Paths::logsDir());
            }
            // Any answer closes the box, "copy support info" too.
            if (a >= 0) overlay = Overlay::None;
            break;
        }
        case Overlay::CfgErr: {
            const int a = ui.messageBox("cfgerr", "settings not accepted",
                                        "The game could not use its settings file (exit code 3). Reset the display "
                                        "settings to the defaults and try again?",
                                        {"reset display", "close"}, kRed);
            if (a == 0) {
                cfg->resetSection("display");
                // As with the defaults button, resetting is the user's choice to replace an
                // unusable config.json, so overwriting is allowed before the save.
                allowConfigOverwrite();
                saveConfig();
                toast("display settings reset", 4, false);
            }
            if (a >= 0) overlay = Overlay::None;
            break;
        }
        case Overlay::Remove: {
            oui::gfx().keepCanvasFrames();  // "remove" fades from the picture shown with this box
            const int a = ui.messageBox("remove", "remove imported files?",
                                        "This deletes the game's pictures and sounds that were copied into the "
                                        "launcher's data folder. Your own copy and your saves are not touched. You "
                                        "can import again at any time.",
                                        {"remove", "cancel"}, kWhite);
            if (a == 0) {
                const std::string assets = cfg->assetsDir();
                // Both sides are canonicalised first, so links or ".." cannot make an outside
                // folder pass; a lookup error gives an empty path, which counts as outside, and
                // nothing is deleted.
                const bool inside = strictlyInside(canonicalPath(assets), canonicalPath(ov::Paths::dataDir()));
                bool removed = true;
                if (inside) removed = ov::removeImported(assets);
                // The import record is cleared whether or not the files were deleted or lay
                // outside the data folder.
                cfg->game.dump_version.clear();
                cfg->game.dump_verified = false;
                saveConfig();
                // The files may be gone, so the asset state and the theme built from them are
                // reloaded.
                refreshAssets();
                reloadTheme(true);
                overlay = Overlay::None;
                if (!inside)
                    toast("the files are outside the data folder and were not deleted", 6, true);
                else if (!removed)
                    toast("some imported files could not be deleted: close programs that use them and try again", 6,
                          true);
                // Every "remove" answer ends in the wizard's first step, after any warning toast.
                enterWizard(Welcome);
            } else if (a == 1) {
                overlay = Overlay::None;
            }
            break;
        }
        case Overlay::Clear1: {
            const int a = ui.messageBox("clear1", "clear high scores?",
                                        "All five high scores are deleted. A backup is made first.",
                                        {"continue", "cancel"}, kWhite);
            // The first box only leads to the second; nothing is cleared until Clear2 is answered.
            if (a == 0) overlay = Overlay::Clear2;
            if (a == 1) overlay = Overlay::None;
            break;
        }
        case Overlay::Clear2: {
            const int a = ui.messageBox("clear2", "really clear them?",
                                        "This is the second confirmation. Clear the high scores now?",
                                        {"clear high scores", "cancel"}, kRed);
            if (a == 0 && game.running()) {
                // The box may have opened before the game started: it would write its save over the change.
                toast(kSaveEditsWaitLine, 6, true);
            } else if (a == 0) {
                bool backedUp = false;
                if (ov::SaveStore::clearHighScores(&error, &backedUp))
                    toast(backedUp ? "high scores cleared (a backup was made)" : "high scores cleared", 4, false);
                else
                    toast("could not clear: " + error, 6, true);
                // Runs after success and after failure, so the shown save matches the file.
                refreshSave();
            }
            // While the game runs the box closes with only the toast; the user has to open it
            // again.
            if (a >= 0) overlay = Overlay::None;
            break;
        }
        case Overlay::Discard: {
            const int a = ui.messageBox("discard", "discard the suspended game?",
                                        "The game you left in the middle is removed; your high scores stay. A backup "
                                        "is made first.",
                                        {"discard", "cancel"}, kWhite);
            // Same guard as clearing: a running game would write its save over the discard.
            if (a == 0 && game.running()) {
                toast(kSaveEditsWaitLine, 6, true);
            } else if (a == 0) {
                if (ov::SaveStore::discardSuspended(&error))
                    toast("suspended game discarded", 4, false);
                else
                    toast("could not discard: " + error, 6, true);
                refreshSave();
            }
            if (a >= 0) overlay = Overlay::None;
            break;
        }
        case Overlay::ImpSave: {
            const int a = ui.messageBox("impsave", "import this save?", importSaveText(importSave),
                                        {"import", "cancel"}, kWhite);
            // The previewed bytes are written, so the file cannot change between preview and import.
            if (a == 0) acceptSaveImport();
            // Any answer closes the box, including "import" after a failed import.
            if (a >= 0) overlay = Overlay::None;
            break;
        }
        case Overlay::Info: {
            // A single "ok" button: any answer closes the note.
            if (ui.messageBox("info", "note", infoText, {"ok"}, kWhite) >= 0) overlay = Overlay::None;
            break;
        }
        case Overlay::Notice: {
            const int a = ui.messageBox("notice", "photosensitivity",
                                        "Orvanta flashes the screen white when you miss and when the game ends. If "
                                        "flashing lights affect you, turn on reduce flashing: it dims those flashes "
                                        "to 30 %.",
                                        {"reduce flashing", "ok"}, kWhite);
            if (a >= 0) {
                // Either answer records that the notice was shown.
                cfg->enhancements.photosensitivity_notice_shown = true;
                if (a == 0) {
                    cfg->enhancements.reduce_flashing = true;
                    // Turning on reduce flashing departs from the "original" preset, so that
                    // preset becomes "custom"; other presets are left as they are.
                    if (cfg->enhancements.preset == "original") cfg->enhancements.preset = "custom";
                }
                saveConfig();
                overlay = Overlay::None;
            }
            break;
        }
        // None and any other overlay draw no box.
        default: break;
    }
}

}  // namespace ol
