// The game program's entry point: the host with the real clock, events and dialogs.
#include <SDL3/SDL.h>
#include <SDL3/SDL_main.h>

#include "game/app/host.h"

int main(int argc, char* argv[]) { return host::runHost(argc, argv, host::realSeams()); }
