// Starting the game, the display test run, and what the launcher does when a run has ended.
#include <SDL3/SDL.h>

#include "App.h"
#include "shell/exit_reaction.h"
#include "shell/game_log.h"
#include "shell/game_orientation.h"
#include "ui/Audio.h"
#include "ui/Background.h"
#include "ui/Theme.h"

namespace ol {

// Returns false when the game is already running, when the files are incomplete (the wizard then
// opens at its find step) or when the start fails. The config is saved first so the file on disk
// matches the settings the game starts with.
bool App::play(const std::vector<std::string>& extraArgs) {
    if (game.running()) return false;
    if (!assetsComplete) {
        enterWizard(Find);
        return false;
    }
    saveConfig();
    std::string error;
    if (!game.start(extraArgs, error)) {
        toast("could not start the game: " + error, 6, true);
        // The test-run flag is cleared on failure, so a later normal run is not taken for a test.
        previewing = false;
        return false;
    }
    oui::background().kick(3);
    oui::audio::music("", 0.4f);
    // The on_play choice applies only to normal runs; a test run leaves the launcher window alone.
    if (!previewing) {
        if (cfg->launcher.on_play == "close")
            quit = true;
        else if (cfg->launcher.on_play == "minimize" && oui::gfx().window)
            SDL_MinimizeWindow(oui::gfx().window);
    }
    return true;
}

void App::startPreview() {
    previewing = true;
    play(previewArguments());
}

// Does nothing until the game has finished. The window is restored and raised before the reaction
// so any overlay is seen.
void App::pollGame() {
    if (!game.finished()) return;
    const GameExit exit = game.lastExit();
    if (SDL_Window* w = oui::gfx().window) {
        SDL_RestoreWindow(w);
        SDL_RaiseWindow(w);
    }
    takeGameOrientation(*cfg);
    refreshSave();
    // The test flag is read before it is cleared, because the reaction depends on it.
    const bool testRun = previewing;
    previewing = false;
    switch (exitReaction(exit, testRun)) {
        case ExitReaction::FilesMissing:
            toast(kFilesMissingText, kFilesMissingSeconds, true);
            enterWizard(Find);
            break;
        case ExitReaction::ConfigError: overlay = Overlay::CfgErr; break;
        case ExitReaction::Crash:
            crashCode = exit.code;
            crashWaitFailed = exit.waitFailed;
            overlay = Overlay::Crash;
            crashLogPath = newestGameLog();
            crashLog = crashLogTail(crashLogPath);
            break;
        case ExitReaction::KeepSettings:
            overlay = Overlay::Keep;
            keepDeadline = now + kKeepSeconds;
            break;
        case ExitReaction::None: break;
    }
    // Music comes back only when enabled in the config, since play() silenced it.
    if (cfg->launcher.music) oui::audio::music(oui::theme().musicPath(), 0.4f);
}

}  // namespace ol
