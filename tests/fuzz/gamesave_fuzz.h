#pragma once
// The game's own save restore: any bytes as the save file, through the load
// rules; a suspended run they let through is restored into a core and a meteor
// field and played on for a few seconds of the virtual clock, and must stay
// finite and playable (a core that comes into play, meteors that launch and
// fly).
#include <cstddef>
#include <cstdint>

#include "../game/save_restore_body.h"
#include "game/data_tables.h"
#include "ios/data_window.h"
#include "ios/ns_timer.h"

namespace ovfuzz {

// Without an imported copy the per-level tables are zeros, under which no
// meteor ever launches: a plain table (a launch a second, flights of three)
// lets the fuzzer tell a stuck run from a missing table.
inline void useLaunchTable() {
    static bool done = false;
    if (done || ios::executableDataLoaded()) return;
    done = true;
    float* p = tables::f32(tables::kMeteoParams);
    for (int level = 0; level < tables::kLevels && p; ++level) {
        p[2 * level] = 1.0f;
        p[2 * level + 1] = 3.0f;
    }
}

inline const char* gamesaveOne(const uint8_t* data, size_t size) {
    useLaunchTable();
    const char* problem = gametest::playSaveProblem(data, size);
    // Clear what a run leaves in the run loop (the pending launch timer), so
    // every input starts from the same clock.
    ios::detail::resetRunLoopForTests();
    return problem;
}

}  // namespace ovfuzz
