#pragma once
// A keyboard event as SDL delivers it, for tests that hand events to an input
// digest or push them onto SDL's queue.
#include <SDL3/SDL_events.h>

namespace ovtest {

inline SDL_Event keyEvent(SDL_Keycode key, bool down = true, SDL_Keymod mod = SDL_KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
    e.key.key = key;
    e.key.mod = mod;
    e.key.down = down;
    e.key.repeat = repeat;
    return e;
}

}  // namespace ovtest
