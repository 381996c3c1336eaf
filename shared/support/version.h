#pragma once

namespace ov {
// Both programs carry this version (the game's first log line, the launcher's header).
inline constexpr const char* kVersion = "0.1.0";
}  // namespace ov
