// The host's seams as the program uses them: SDL's clock, sleep, event pump,
// message box and browser, and the app delegate as the game.
#include <SDL3/SDL.h>

#include <cstdlib>

#include "game/app/host.h"
#include "game/app/orvanta_game.h"
#include "platform/platform.h"

namespace host {

HostSeams realSeams() {
    HostSeams s;
    s.now = plat::nowSeconds;
    s.sleepUntil = plat::sleepUntil;
    s.pumpEvents = plat::pumpEvents;
    s.takeHotkeys = plat::takeHotkeys;
    s.windowFocused = plat::windowFocused;
    s.errorBox = [](const std::string& title, const std::string& text) {
        // Automated runs (tests, scripts without a person) set this so that the
        // box cannot wait for a click; the text is in the log either way.
        const char* quiet = std::getenv("ORVANTA_NO_MESSAGE_BOX");
        SDL_Log("%s: %s", title.c_str(), text.c_str());
        if (quiet && *quiet && *quiet != '0') return;
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
    };
    s.openUrl = [](const std::string& url) { return SDL_OpenURL(url.c_str()); };
    s.makeGame = makeOrvantaGame;
    return s;
}

}  // namespace host
