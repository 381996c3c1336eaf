// Small services of the application object: saving the settings, audio, assets state, theme reloads.
#include <SDL3/SDL.h>

#include "App.h"
#include "import/import.h"
#include "ios/data_window.h"
#include "support/atomic_file.h"
#include "support/config_json.h"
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
    // Writes land in the order they were asked for.
    configJob.wait();
    configSaveEnded();
    std::string refusal;
    if (!cfg->save("", &refusal)) configSaveFailed(refusal);
}

void App::saveConfigSoon() {
    if (configLocked) {
        SDL_Log("launcher: config.json was not usable at start-up; it is not overwritten");
        return;
    }
    // A file that must first be kept as a copy is rare: that save is made here, in order.
    if (cfg->keepCopyOnSave) return saveConfig();
    configJob.wait();
    configSaveEnded();
    // The text is made here, from the settings as they are now; only the file's write and its
    // flush to disk (tens of milliseconds on a busy disk) run beside the UI thread.
    std::string text = ov::config_json::renderText(*cfg);
    const std::string file = ov::Paths::configFile();
    configJob.start([file, text = std::move(text)] {
        return ov::writeFileAtomicEx(file, text.data(), text.size(), nullptr) == ov::AtomicWriteResult::Ok;
    });
}

void App::configSaveEnded() {
    if (std::optional<bool> written = configJob.take(); written && !*written) configSaveFailed();
}

void App::configSaveFailed(const std::string& refusal) {
    SDL_Log("launcher: could not save config.json");
    // The changes would be gone at the next start: say so where other failed writes are said.
    const std::string cause = !refusal.empty()
                                  ? refusal
                                  : ov::Paths::configFile() + " cannot be written (no permission or the disk is full)";
    const std::string text = "could not save the settings: " + cause + "; changes last until the launcher closes";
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
    std::string problem;
    if (!worker.busy()) ov::restoreInterruptedImport(cfg->assetsDir(), &problem);
    assetsComplete = ov::assetsComplete(cfg->assetsDir());
    if (!problem.empty()) toast(problem, 10, true);
}

std::string App::themeFolder() const { return assetsComplete ? cfg->assetsDir() : std::string(); }

void App::takeSnapshotForFade() {
    oui::gfx().destroy(fadeTex);
    fadeTex = oui::gfx().canvasSnapshot();
    fadeStart = now;
}

void App::themeTaken() { oui::theme().fallback = opts.fallback || !oui::theme().real; }

void App::reloadTheme(bool crossfade) {
    // A reload now overrides one still on its way.
    themeJob.wait();
    themeJob.take();
    musicJob.wait();
    musicJob.take();
    themeStep = ThemeStep::None;
    if (crossfade) takeSnapshotForFade();
    const std::string folder = themeFolder();
    ios::setAssetsDir(folder);
    oui::Theme& t = oui::theme();
    t.load(folder, fontDir);
    themeTaken();
    oui::background().reset(t.real && !t.fallback);
    oui::background().fadeTarget = 1.0f;
    if (cfg->launcher.music) oui::audio::music(t.musicPath(), 0.4f);
}

void App::reloadThemeSoon() {
    themeJob.wait();
    themeJob.take();
    const std::string folder = themeFolder();
    themeJob.start([folder] { return oui::Theme::readPictures(folder); });
    themeStep = ThemeStep::Reading;
    oui::gfx().keepCanvasFrames();  // the canvas the fade starts from, kept while the pictures come
}

void App::advanceThemeReload() {
    oui::Theme& t = oui::theme();
    switch (themeStep) {
        case ThemeStep::None: return;
        case ThemeStep::Reading:
            if (std::optional<oui::ThemePictures> p = themeJob.take()) {
                themePictures = std::move(*p);
                // The canvas as it was, before anything of the new theme shows.
                takeSnapshotForFade();
                themeStep = ThemeStep::Upload;
            }
            return;
        case ThemeStep::Upload:
            ios::setAssetsDir(themePictures.assetsDir);
            t.apply(std::move(themePictures), fontDir);
            themePictures = {};
            themeTaken();
            startMusicRead();
            themeStep = ThemeStep::Background;
            return;
        case ThemeStep::Background:
            oui::background().reset(t.real && !t.fallback);
            oui::background().fadeTarget = 1.0f;
            themeStep = ThemeStep::Music;
            return;
        case ThemeStep::Music: {
            // Reading a track takes longer than a frame: it is waited for, not done here.
            if (musicJob.busy()) return;
            const std::optional<oui::audio::Track> track = musicJob.take();
            if (cfg->launcher.music) oui::audio::music(t.musicPath(), 0.4f, track ? &*track : nullptr);
            themeStep = ThemeStep::None;
            return;
        }
    }
}

void App::startMusicRead() {
    musicJob.wait();
    musicJob.take();
    const std::string path = oui::theme().musicPath();
    // A track that plays already is only started again; no music, no reading.
    if (!cfg->launcher.music || path.empty() || path == oui::audio::currentMusic() || !oui::audio::running()) return;
    musicJob.start([path] { return oui::audio::decodeMusic(path); });
}

void App::showToast(const std::string& text, double seconds, bool error) {
    toastText = text;
    toastError = error;
    toastUntil = now + seconds;
    if (error) oui::theme().sndError();
}

}  // namespace ol
