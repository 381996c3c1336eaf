#pragma once
// CRC-32 as zip uses it (IEEE 802.3: reflected polynomial 0xEDB88320, initial
// value all ones, final complement).
#include <cstddef>
#include <cstdint>

namespace ov {

// Running CRC over `length` bytes at `data`. Start with crc = 0 and pass each
// result into the next call to cover data given in pieces; a length of 0
// returns `crc` unchanged (then `data` may be null). Thread-safe.
uint32_t crc32(const void* data, size_t length, uint32_t crc);

}  // namespace ov
