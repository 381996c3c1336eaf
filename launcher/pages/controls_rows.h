#pragma once
// The controls tab's rules beyond its row table: the page selector, the
// button-symbol force and the rumble test.
#include <string>

#include "support/config.h"

namespace ol {

inline constexpr const char* kControlsPages[4] = {"sticks & feel", "controller buttons", "keyboard", "test area"};

// The family "glyphs" forces, or -1 for "auto" and anything unknown (the
// family then follows the input last used).
int forcedFamily(const std::string& glyphs);

// The rumble test row's value text.
std::string rumbleTestValue(bool padConnected);

enum class RumbleTest { Off, Pulse, NoController };
// What activating "test rumble" does: "rumble is off" (4 s), a 350 ms pulse at
// the configured strength, or the error "no controller connected" (3 s).
RumbleTest rumbleTest(float rumble, bool padOpen);
const char* rumbleTestMessage(RumbleTest t);

}  // namespace ol
