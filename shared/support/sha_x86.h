#pragma once
// SHA-1 and SHA-256 compression with the x86 SHA instructions. Internal to the
// digests; call only when cpu::hasSha() is true.
#include <cstddef>
#include <cstdint>

#if !defined(OV_PORTABLE_DIGESTS) && (defined(__x86_64__) || defined(__i386__))
#define OV_SHA_X86 1

namespace ov {

// `count` 64-byte blocks at `data` into the chaining state (state word order).
void sha256BlocksX86(uint32_t state[8], const unsigned char* data, size_t count);
void sha1BlocksX86(uint32_t state[5], const unsigned char* data, size_t count);

}  // namespace ov
#endif
