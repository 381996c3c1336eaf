#pragma once
// The app delegate as the host's game.
#include <memory>

#include "game/app/host_game.h"

namespace host {

// A game around a new app delegate. The delegate lives until the process
// ends, as the game expects: it is never released.
std::unique_ptr<HostGame> makeOrvantaGame();

}  // namespace host

class orvanta;
namespace host {

// The app delegate behind a game made by makeOrvantaGame (null for any other
// game, and before launch).
orvanta* orvantaDelegate(HostGame* game);

}  // namespace host
