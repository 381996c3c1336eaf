// Taking the game's orientation back from config.json after a run.
#include "shell/game_orientation.h"

namespace ol {

bool takeGameOrientation(ov::Config& into, const std::string& path) {
    ov::Config fromFile;
    if (!fromFile.load(path, nullptr)) return false;
    into.game.orientation = fromFile.game.orientation;
    return true;
}

}  // namespace ol
