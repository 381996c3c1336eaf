#pragma once
// Reading the test area's input from SDL: the pad's axes and touch button and
// the keyboard state of the configured keys. The pointer comes from the UI
// toolkit's input digest and is filled in by the page.
#include <cstdint>

#include <SDL3/SDL.h>

#include "test_area.h"

namespace ol {

// `pad` may be null (no controller). `keyState` is SDL_GetKeyboardState's
// array (null reads as no key down) with `numKeys` entries.
TestInput readTestInput(SDL_Gamepad* pad, const ov::InputCfg& cfg, const bool* keyState, int numKeys,
                        uint64_t ticksNs);

}  // namespace ol
