// Full-screen switching: desktop full screen for "borderless", a display mode
// of the user's choice for "exclusive".
#include <SDL3/SDL.h>

#include "platform/state.h"
#include "platform/window_math.h"

namespace plat {

namespace {

// Sets the exclusive mode from display "fullscreen_resolution"; false when
// not even the desktop mode is known.
bool setExclusiveMode() {
    const SDL_DisplayID display = SDL_GetDisplayForWindow(g_win);
    const std::string& wanted = g_cfg.display.fullscreen_resolution;
    SDL_DisplayMode mode{};
    bool have = false;
    int w = 0, h = 0;
    float rate = 0;
    if (wanted != "desktop" && parseFullscreenResolution(wanted, w, h, rate)) {
        if (SDL_GetClosestFullscreenDisplayMode(display, w, h, rate, false, &mode))
            have = true;
        else
            SDL_Log("platform: no display mode close to %s (%s), using the desktop mode", wanted.c_str(),
                    SDL_GetError());
    }
    if (!have) {
        const SDL_DisplayMode* desktop = SDL_GetDesktopDisplayMode(display);
        if (!desktop) return false;
        mode = *desktop;
    }
    if (SDL_SetWindowFullscreenMode(g_win, &mode))
        SDL_Log("platform: exclusive fullscreen %dx%d@%.0f", mode.w, mode.h, mode.refresh_rate);
    else
        SDL_Log("platform: SDL_SetWindowFullscreenMode: %s", SDL_GetError());
    return true;
}

}  // namespace

void setFullscreen(bool on) {
    if (!g_win) return;
    if (!on) {
        SDL_SetWindowFullscreen(g_win, false);
    } else {
        if (g_cfg.display.mode != "exclusive" || !setExclusiveMode())
            SDL_SetWindowFullscreenMode(g_win, nullptr);  // desktop full screen, no mode change
        SDL_SetWindowFullscreen(g_win, true);
    }
    SDL_SyncWindow(g_win);
}

void toggleFullscreen() {
    if (!g_win) return;
    setFullscreen(!(SDL_GetWindowFlags(g_win) & SDL_WINDOW_FULLSCREEN));
}

}  // namespace plat
