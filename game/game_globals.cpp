// The process-wide sound, music and font pointers, null until the app delegate sets them.
#include "game/game_globals.h"

CSfx* sfx = nullptr;
CBgm* bgm = nullptr;
CFont* font = nullptr;
