// Parts of the frame, of start-up and the gallery entry that the launcher's shell and pages
// provide: until each lands, the widget sampler stands in for the page and the rest does nothing.
#include <SDL3/SDL.h>

#include "App.h"
#include "Sampler.h"
#include "import/import.h"
#include "support/config.h"
#include "support/paths.h"
#include "ui/Audio.h"
#include "ui/Input.h"
#include "ui/OrvUI.h"

namespace ol {

void App::refreshShortcuts() {}

int runGallery(const Options& options) {
    ov::Config& cfg = ov::Config::get();
    if (!oui::gfx().init("Orvanta Launcher (unofficial)", 960, 640, options.fullscreen)) return 1;
    oui::audio::init(cfg.audio.device);
    const std::string assets = ov::assetsComplete(cfg.assetsDir()) ? cfg.assetsDir() : std::string();
    oui::theme().load(assets, findFontDir(ov::Paths::exeDir()));
    oui::theme().fallback = options.fallback || !oui::theme().real;
    Sampler s;
    const double start = SDL_GetTicks() / 1000.0;
    while (true) {
        const double now = SDL_GetTicks() / 1000.0 - start;
        oui::input().beginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) oui::input().handle(e);
        oui::input().endFrame(now);
        if (oui::input().quitRequested) break;
        oui::gfx().begin();
        oui::ui().beginFrame(now);
        drawSampler(s);
        oui::ui().endFrame();
        oui::gfx().present();
        SDL_Delay(oui::gfx().vsyncOn() ? 0 : 15);
    }
    oui::input().shutdown();
    oui::audio::shutdown();
    oui::gfx().shutdown();
    return 0;
}

}  // namespace ol
