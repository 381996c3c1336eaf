#pragma once
// The enhancement switches the game reads. The game host publishes them once
// at start; the launcher never does, so its copy of the game's code sees the
// defaults (preset "original", every switch off, start level 1).
#include "support/config.h"

// The published settings. Main thread.
const ov::EnhancementsCfg& enh();

// Copies every field of `cfg` into the published settings.
void setEnhancements(const ov::EnhancementsCfg& cfg);
