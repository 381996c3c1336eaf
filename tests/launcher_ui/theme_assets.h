#pragma once
// An assets folder for the game theme: the playable stand-in copy's pictures and sounds
// (pictures of the sizes the game uses), optionally with a title picture of another size.
#include <string>

#include "testkit.h"

namespace uitest {
// Fills `dir` (ending in '/') and returns it; a title size of 0 keeps the stand-in's own.
std::string makeGameAssets(const ovtest::TempDir& dir, int titleW = 0, int titleH = 0);
}
