// Gathering the system facts of the support information from SDL and the log.
#include <SDL3/SDL.h>

#include "support/log.h"

#include "support_info.h"

namespace ol {

// Clears the display list before filling it, so a repeated call replaces the entries instead of
// adding to them.
void gatherSystemFacts(SupportFacts& facts) {
    const char* p = SDL_GetPlatform();
    facts.platform = p ? p : "";
    facts.sdlVersion = SDL_GetVersion();
    facts.displays.clear();
    int n = 0;
    SDL_DisplayID* ids = SDL_GetDisplays(&n);
    // When SDL cannot list the displays, the list stays empty, but platform and version are
    // already set.
    if (!ids) return;
    for (int i = 0; i < n; ++i) {
        DisplayFact d;
        const char* name = SDL_GetDisplayName(ids[i]);
        d.name = name ? name : "";
        // A display with no known desktop mode keeps hasMode false, and the report then prints no
        // mode for it.
        if (const SDL_DisplayMode* m = SDL_GetDesktopDisplayMode(ids[i])) {
            d.hasMode = true;
            d.w = m->w;
            d.h = m->h;
            d.refresh = m->refresh_rate;
        }
        facts.displays.push_back(d);
    }
    SDL_free(ids);
}

void gatherGameLog(SupportFacts& facts, const std::string& newestGameLog) {
    facts.hasGameLog = !newestGameLog.empty();
    // The tail is read only when a log path was given. Otherwise it is reset to empty, so an
    // earlier tail does not stay.
    facts.logTail = facts.hasGameLog ? ov::Log::tail(newestGameLog, 15) : std::vector<std::string>{};
}

}  // namespace ol
