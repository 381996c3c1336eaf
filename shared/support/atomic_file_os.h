#pragma once
// The system-specific halves of the atomic replace (posix/ and windows/).
#include <cstdio>

namespace ov::atomic_detail {

// Pushes an open stream's written bytes to the disk (after fflush).
bool flushToDisk(std::FILE* f);

}  // namespace ov::atomic_detail
