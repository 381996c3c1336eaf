#pragma once
// The game's own save restore: any bytes as the save file, through the load
// rules; a suspended run they let through is restored into a core and a meteor
// field and played on, and must stay finite.
#include <cstddef>
#include <cstdint>

#include "../game/save_restore_body.h"
#include "ios/ns_timer.h"

namespace ovfuzz {

inline const char* gamesaveOne(const uint8_t* data, size_t size) {
    const bool finite = gametest::playSave(data, size);
    // Launch timers of the restored field stay in the run loop by design;
    // clear them so a long run does not collect millions.
    ios::detail::resetRunLoopForTests();
    return finite ? nullptr : "a restored run went non-finite or kept a score out of range";
}

}  // namespace ovfuzz
