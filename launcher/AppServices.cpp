// Small services of the application object: saving the settings, audio, assets state, theme reloads.
#include <SDL3/SDL.h>

#include "App.h"
#include "import/import.h"
#include "ios/data_window.h"
#include "ui/Audio.h"
#include "ui/Background.h"
#include "ui/Theme.h"

namespace ol {

void App::saveConfig() {
    if (configLocked) {
        SDL_Log("launcher: config.json was not usable at start-up; it is not overwritten");
        return;
    }
    if (!cfg->save()) SDL_Log("launcher: could not save config.json");
}

void App::allowConfigOverwrite() { configLocked = false; }

void App::applyAudio() {
    oui::audio::setVolumes(cfg->audio.master, cfg->audio.music, cfg->audio.sfx);
    if (cfg->audio.device != openDevice) {
        oui::audio::reopen(cfg->audio.device);
        openDevice = cfg->audio.device;
    }
}

void App::refreshAssets() { assetsComplete = ov::assetsComplete(cfg->assetsDir()); }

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
