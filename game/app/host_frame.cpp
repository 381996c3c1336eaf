// The host's timer actions and hook: one frame tick (the game's calc and draw,
// rumble cues, presentation), the tilt reading, and the URL request that ends
// the run from the title's WEB button.
#include <SDL3/SDL.h>

#include "game/app/host_state.h"
#include "platform/gles/enhancements.h"
#include "platform/platform.h"

namespace host {

void drawView() {
    HostState& h = *g_host;
    HostGame* app = h.app.get();
    if (!app) return;
    plat::bindGameFramebuffer();
    app->calc();

    const CoreCounters c = app->counters();
    if (c.haveCore) {
        const RumbleCue cue = h.rumble.update(c.playing, c.good, c.miss, c.dead);
        if (cue != RumbleCue::None) {
            const RumbleParams p = rumbleParams(cue);
            plat::rumble(p.low, p.high, p.ms);
        }
    }

    plat::bindGameFramebuffer();
    app->draw();
    if (enh().show_touches) plat::setTouchOverlay(h.touches.locations());
    plat::present();
    SDL_GL_SwapWindow(plat::window());
    app->setDrawDone();
    plat::setDisplayOrientation(plat::orientFromDegrees(orientForRotation(app->screenRotation())));
}

void onAccelerometerTimer() {
    HostState& h = *g_host;
    double x = 0, y = 0, z = 0;
    if (!plat::motionAccel(x, y, z)) {
        const Gravity g = fakeGravity(h.wantOrient);
        x = g.x;
        y = g.y;
        z = g.z;
    }
    if (h.app) h.app->setAcceleration(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

bool openUrlHook(const char* url) {
    HostState* h = g_host;
    if (!h) return false;
    if (h->urlOpened) return true;
    h->urlOpened = true;
    const std::string target = urlToOpen(url ? url : "", h->cfg.game.web_button);
    if (!target.empty() && h->seams->openUrl) h->seams->openUrl(target);
    h->running = false;
    return true;
}

}  // namespace host
