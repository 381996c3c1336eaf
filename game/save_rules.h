#pragma once
// The one rule set for "a suspended run the game can play on", linked by the
// game (which drops such a run at load) and by the launcher's save store
// (which then does not offer it). Plain logic over the save layout.
#include <string>

#include "game/save_image.h"

namespace savefile {

// The first reason the run in words 7-168 of `image` cannot be continued, as
// one sentence, or "" when the game can play it on. Word 6 is not looked at.
std::string suspendedRunProblem(const SaveImage& image);

}  // namespace savefile
