// The application object's start-up, frame loop and shutdown.
#include "App.h"

#include <algorithm>

#include <SDL3/SDL.h>

#include "import/import.h"
#include "support/fileio.h"
#include "support/paths.h"
#include "ui/Audio.h"
#include "ui/Background.h"
#include "ui/Input.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"

namespace ol {

App::App() : cfg(&ov::Config::get()) {
    clock = [] { return double(SDL_GetTicks()) / 1000.0; };
    windowFlags = [] { return oui::gfx().window ? SDL_GetWindowFlags(oui::gfx().window) : SDL_WindowFlags(0); };
}

// The worker and the search wait for their threads in their own destructors; a game
// still running keeps running (its watcher is detached).
App::~App() = default;

std::string findFontDir(const std::string& exeDir) {
    for (const std::string& dir : {exeDir + "fonts/", exeDir + "../res/fonts/", std::string("res/fonts/")})
        if (ov::fileExists(dir + "PoiretOne-Regular.ttf")) return dir;
    return "";
}

bool App::startUp(const Options& options) {
    opts = options;
    {
        // A file that exists but cannot be used stays as it is until the user decides.
        ov::Config probe;
        std::string error;
        if (!probe.load("", &error) && error == "invalid") {
            configLocked = true;
            SDL_Log("launcher: config.json cannot be used; it is kept as it is and settings are not saved");
        }
    }
    std::vector<DisplayArea> displays;
    if (int count = 0; SDL_DisplayID* ids = SDL_GetDisplays(&count)) {
        const SDL_DisplayID primary = SDL_GetPrimaryDisplay();
        for (int i = 0; i < count; ++i) {
            SDL_Rect b, u;
            if (!SDL_GetDisplayBounds(ids[i], &b)) continue;
            if (!SDL_GetDisplayUsableBounds(ids[i], &u)) u = b;
            displays.push_back({{b.x, b.y, b.w, b.h}, {u.x, u.y, u.w, u.h}, ids[i] == primary});
        }
        SDL_free(ids);
    }
    const WindowPlacement at = placeWindow(cfg->launcher.window_x, cfg->launcher.window_y, cfg->launcher.window_w,
                                           cfg->launcher.window_h, opts.fullscreen, displays);
    if (!oui::gfx().init("Orvanta Launcher (unofficial)", at.w, at.h, opts.fullscreen)) return false;
    if (at.positioned) SDL_SetWindowPosition(oui::gfx().window, at.x, at.y);
    followDisplayRate();

    oui::audio::init(cfg->audio.device);
    openDevice = cfg->audio.device;
    oui::audio::setVolumes(cfg->audio.master, cfg->audio.music, cfg->audio.sfx);
    fontDir = findFontDir(ov::Paths::exeDir());
    oui::ui().kick = [](float amount) { oui::background().kick(amount); };
    oui::theme().textScale = cfg->launcher.text_scale >= 2 ? 1.18f : 1.0f;
    refreshAssets();
    reloadTheme(false);
    refreshSave();
    refreshShortcuts();
    savedDisplay = cfg->display;
    switch (startMode(assetsComplete, opts.reimport)) {
        case StartMode::Tabs: mode = 1; break;
        case StartMode::WizardFind: enterWizard(Find); break;
        case StartMode::WizardWelcome: enterWizard(Welcome); break;
    }
    if (cfg->launcher.music) oui::audio::music(oui::theme().musicPath(), 0.4f);
    if (configLocked)
        showToast("config.json could not be read: fix or delete it; settings are not saved meanwhile", 10, true);
    if (opts.play && assetsComplete) play();
    return true;
}

bool App::frame() {
    const double previous = lastTime;
    now = clock() - startTicks_;
    lastTime = now;

    oui::Input& in = oui::input();
    in.beginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) in.handle(e);
    in.endFrame(now);
    if (in.quitRequested) return false;
    // `keys` holds fresh presses only: a repeat of another key held in the same frame
    // (an arrow) must not swallow F11.
    if (in.keys.count(SDLK_F11)) oui::gfx().toggleFullscreen();

    if (!in.drop.empty()) {
        const std::string path = in.drop;
        if (mode == 0) {
            if (wizStep == Welcome || wizStep == Find || wizStep == Result) {
                browser.close();
                startScan(path);
            }
        } else if (tab == 6 && dataPage == 1) {
            saveImportPreview(path);
        } else {
            enterWizard(Find);
            startScan(path);
        }
    }
    takeDialogAnswer();
    // Whatever the wizard shows (or whether it shows at all), a finished check or import is taken.
    takeWorkResult();
    advanceThemeReload();
    configSaveEnded();
    const double step = std::clamp(now - previous, 0.0, 0.1);
    oui::audio::update(now);
    pollGame();
    keepCountdown();
    const SDL_WindowFlags flags = windowFlags();
    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
        // Nothing is seen, and the swap need not wait for a window that is not shown.
        SDL_WaitEventTimeout(nullptr, 50);
        pacer.restart();
        if (afterFrame) afterFrame(*this);
        return true;
    }
    const bool frozen = !(flags & SDL_WINDOW_INPUT_FOCUS) || (cfg->launcher.static_background && now > 0.5);
    oui::background().update(now, step, frozen);
    if (in.pointerPressed && in.usingPointer) oui::background().click(in.pointerX, in.pointerY);

    oui::gfx().begin();
    oui::ui().beginFrame(now);
    if (!focusRequest.empty()) {
        oui::ui().focus(focusRequest);
        focusRequest.clear();
    }
    oui::background().draw(now);
    header();
    if (mode == 1)
        mainFrame();
    else
        wizardFrame();
    oui::ui().drawEffects();
    overlays();
    if (fadeTex.id != 0) {
        const double age = now - fadeStart;
        if (age < 0.9)
            oui::gfx().draw(fadeTex, 0, 0, oui::kCanvasW, oui::kCanvasH,
                            oui::Color{255, 255, 255, 255}.fade(float(1 - age / 0.9)));
        else
            oui::gfx().destroy(fadeTex);
    }
    oui::ui().endFrame();
    if (beforePresent) beforePresent(*this);
    followDisplayRate();
    // The swap paces the loop only where vertical sync is honoured: the pacer sleeps the
    // rest of the display's period wherever it is not (software GL, vsync forced off).
    pacer.present();
    if (++framesDrawn_ == 1) SDL_Log("launcher: first frame after %.0f ms", double(SDL_GetTicks()));
    if (afterFrame) afterFrame(*this);
    return true;
}

void App::followDisplayRate() {
    // A window moved to another display takes that display's rate, and a display switched
    // to another mode (60 to 144 Hz) its new one.
    const double hz = refreshRateOf(SDL_GetCurrentDisplayMode(SDL_GetDisplayForWindow(oui::gfx().window)));
    if (paceRateSet_ && hz == paceRate_) return;
    paceRateSet_ = true;
    paceRate_ = hz;
    pacer.setRefreshRate(hz);
    if (hz > 0)
        SDL_Log("launcher: frames paced to the display's %.2f Hz", hz);
    else
        SDL_Log("launcher: the display gives no usable refresh rate; frames follow the swap, or 60 a second");
}

void App::shutDown() {
    SDL_Window* win = oui::gfx().window;
    if (win && !oui::gfx().fullscreen) {
        const SDL_WindowFlags flags = SDL_GetWindowFlags(win);
        if (!(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN))) {
            int x = 0, y = 0, w = 0, h = 0;
            SDL_GetWindowPosition(win, &x, &y);
            SDL_GetWindowSize(win, &w, &h);
            cfg->launcher.window_w = w;
            cfg->launcher.window_h = h;
            cfg->launcher.window_x = x;
            cfg->launcher.window_y = y;
            saveConfig();
        }
    }
    worker.shutdown();
    autoSearch.shutdown();
    themeJob.wait();
    musicJob.wait();
    configJob.wait();
    oui::background().shutdown();
    oui::input().shutdown();
    oui::audio::shutdown();
    oui::gfx().destroy(fadeTex);
    oui::gfx().shutdown();
}

int App::run(const Options& options) {
    if (!startUp(options)) return 1;
    startTicks_ = clock();
    while (!quit)
        if (!frame()) break;
    shutDown();
    return 0;
}

}  // namespace ol
