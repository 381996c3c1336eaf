#pragma once
// An assets folder for the game theme: the stand-in copy's pictures and sounds, with a
// title picture tall enough for the logo cut (the stand-in's own is 512 x 256).
#include <string>

#include "testkit.h"

namespace uitest {
// Fills `dir` (ending in '/') and returns it.
std::string makeGameAssets(const ovtest::TempDir& dir, int titleW = 320, int titleH = 480);
}
