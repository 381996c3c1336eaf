// The launcher's entry: flags, log, SDL, then the application (or the widget gallery).
#include <string>
#include <vector>

#include <SDL3/SDL.h>
#include <SDL3/SDL_main.h>

#include "App.h"
#include "Options.h"
#include "support/log.h"
#include "support/paths.h"

int main(int argc, char* argv[]) {
    SDL_GetTicks();  // the clock of "first frame after" starts with the process
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    const ol::ParsedArgs parsed = ol::parseArgs(args);
    if (parsed.portable) ov::Paths::forcePortable(true);
    ov::Log::init("launcher");
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD | SDL_INIT_EVENTS)) {
        SDL_Log("launcher: SDL_Init: %s", SDL_GetError());
        return 1;
    }
    int result;
    if (parsed.gallery) {
        result = ol::runGallery(parsed.options);
    } else {
        ol::App app;
        result = app.run(parsed.options);
    }
    SDL_Quit();
    return result;
}
