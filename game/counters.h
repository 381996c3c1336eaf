#pragma once
// Counters of a run that a restored save may bring in at any value up to the
// largest int32: they stop there instead of wrapping negative.
#include <cstdint>
#include <limits>

inline int32_t countUp(int32_t n) { return n < std::numeric_limits<int32_t>::max() ? n + 1 : n; }
