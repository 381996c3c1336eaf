// Building the display tab's monitor, window-size and full-screen lists.
#include "display_lists.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <SDL3/SDL.h>

namespace ol {

int monitorIndex(const std::vector<std::string>& monitors, const std::string& stored) {
    // This is an exact, case-sensitive linear scan, so with duplicate names the lowest index wins.
    for (size_t i = 0; i < monitors.size(); ++i)
        if (monitors[i] == stored) return int(i);
    return -1;
}

DisplayLists buildDisplayLists(const std::vector<SystemDisplay>& displays, const ov::Config& cfg) {
    DisplayLists out;
    for (size_t i = 0; i < displays.size(); ++i)
        out.monitors.push_back(displays[i].name.empty() ? "display " + std::to_string(i + 1) : displays[i].name);
    // Two displays of one name: the first, as the game opens on the first.
    out.chosen = monitorIndex(out.monitors, cfg.display.monitor);
    // A stored name that matches nothing, including an empty one, falls back to the first display.
    // With no displays at all, chosen stays -1.
    if (out.chosen < 0 && !displays.empty()) out.chosen = 0;

    // The 1920 x 1080 default applies when no display is chosen or its usable bounds are unknown.
    int uw = 1920, uh = 1080;
    if (out.chosen >= 0 && displays[size_t(out.chosen)].hasUsable) {
        uw = displays[size_t(out.chosen)].usableW;
        uh = displays[size_t(out.chosen)].usableH;
    }
    const bool portrait = cfg.game.orientation == "portrait";
    const int unitW = portrait ? 320 : 480, unitH = portrait ? 480 : 320;
    // Every n whose scaled size fits both usable dimensions is offered. For example, landscape on
    // a 1920 x 1080 area: 480n ≤ 1920 allows n ≤ 4 and 320n ≤ 1080 allows n ≤ 3, giving 1, 2, 3.
    // The int64_t product keeps large n from overflowing int.
    for (int n = 1; int64_t(n) * unitW <= uw && int64_t(n) * unitH <= uh; ++n) out.windowScales.push_back(n);
    // An area smaller than one unit still offers x1, which keeps windowScales non-empty.
    if (out.windowScales.empty()) out.windowScales.push_back(1);

    out.fullscreenModes.push_back("desktop");
    if (out.chosen >= 0) {
        for (const ModeFact& m : displays[size_t(out.chosen)].modes) {
            char buf[48];
            // The refresh rate is rounded, so 59.94 becomes "@60". The find below then merges
            // modes that differ only in the fractional rate into one entry.
            std::snprintf(buf, sizeof buf, "%dx%d@%d", m.w, m.h, int(std::lround(m.refresh)));
            if (std::find(out.fullscreenModes.begin(), out.fullscreenModes.end(), buf) == out.fullscreenModes.end())
                out.fullscreenModes.push_back(buf);
        }
    }
    return out;
}

std::vector<SystemDisplay> readSystemDisplays() {
    std::vector<SystemDisplay> out;
    int n = 0;
    SDL_DisplayID* ids = SDL_GetDisplays(&n);
    // A null from SDL_GetDisplays returns the empty list rather than a partial one.
    if (!ids) return out;
    for (int i = 0; i < n; ++i) {
        SystemDisplay d;
        const char* name = SDL_GetDisplayName(ids[i]);
        d.name = name ? name : "";
        SDL_Rect r;
        // If the usable bounds cannot be read, hasUsable stays false and buildDisplayLists uses
        // its default size.
        if (SDL_GetDisplayUsableBounds(ids[i], &r)) {
            d.hasUsable = true;
            d.usableW = r.w;
            d.usableH = r.h;
        }
        int m = 0;
        if (SDL_DisplayMode** modes = SDL_GetFullscreenDisplayModes(ids[i], &m)) {
            for (int k = 0; k < m; ++k) d.modes.push_back({modes[k]->w, modes[k]->h, modes[k]->refresh_rate});
            // The mode array and, below, the id array come from SDL and are released with SDL_free
            // once copied.
            SDL_free(modes);
        }
        out.push_back(std::move(d));
    }
    SDL_free(ids);
    return out;
}

}  // namespace ol
