// Small services of the application object: saving the settings, audio, assets state, theme reloads.
#include <SDL3/SDL.h>

#include "App.h"
#include "import/import.h"
#include "ios/data_window.h"
#include "support/paths.h"
#include "ui/Audio.h"
#include "ui/Background.h"
#include "ui/Theme.h"

namespace ol {

void App::saveConfig() {
    if (configLocked) {
        SDL_Log("launcher: config.json was not usable at start-up; it is not overwritten");
        return;
    }
    if (cfg->save()) return;
    SDL_Log("launcher: could not save config.json");
    // The changes would be gone at the next start: say so where other failed writes are said.
    const std::string text = "could not save the settings: " + ov::Paths::configFile() +
                             " cannot be written (no permission or the disk is full); changes last until the "
                             "launcher closes";
    if (toastText == text && toastUntil > now)
        toastUntil = now + 6;  // a slider held down saves every frame: one cue, not one a frame
    else
        toast(text, 6, true);
}

void App::allowConfigOverwrite() { configLocked = false; }

void App::applyAudio() {
    oui::audio::setVolumes(cfg->audio.master, cfg->audio.music, cfg->audio.sfx);
    if (cfg->audio.device != openDevice) {
        oui::audio::reopen(cfg->audio.device);
        openDevice = cfg->audio.device;
    }
}

void App::refreshAssets() {
    // An import of our own in its swap is not an interrupted one.
    if (!worker.busy()) ov::restoreInterruptedImport(cfg->assetsDir());
    assetsComplete = ov::assetsComplete(cfg->assetsDir());
}

void App::reloadTheme(bool crossfade) {
    if (crossfade) {
        oui::gfx().destroy(fadeTex);
        fadeTex = oui::gfx().canvasSnapshot();
        fadeStart = now;
    }
    const std::string folder = assetsComplete ? cfg->assetsDir() : std::string();
    ios::setAssetsDir(folder);
    oui::Theme& t = oui::theme();
    t.load(folder, fontDir);
    t.fallback = opts.fallback || !t.real;
    oui::background().reset(t.real && !t.fallback);
    oui::background().fadeTarget = 1.0f;
    if (cfg->launcher.music) oui::audio::music(t.musicPath(), 0.4f);
}

void App::showToast(const std::string& text, double seconds, bool error) {
    toastText = text;
    toastError = error;
    toastUntil = now + seconds;
    if (error) oui::theme().sndError();
}

}  // namespace ol
