#pragma once
// Byte-order and text helpers shared by the SHA-1 and SHA-256 implementations.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/byte_order.h"

// The portable compression functions are written once as an always-inlined body
// and compiled twice: plainly, and for CPUs with BMI2 (OV_DIGEST_BMI2), whose
// rotates keep their source so the rounds need fewer moves.
#if defined(__GNUC__) || defined(__clang__)
#define OV_DIGEST_INLINE inline __attribute__((always_inline))
#if defined(__x86_64__) || defined(__i386__)
#define OV_DIGEST_BMI2 __attribute__((target("bmi2")))
#endif
#else
#define OV_DIGEST_INLINE inline
#endif

namespace ov::digest {

inline uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
inline uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

inline void storeBe32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

inline void storeBe64(unsigned char* p, uint64_t v) {
    storeBe32(p, static_cast<uint32_t>(v >> 32));
    storeBe32(p + 4, static_cast<uint32_t>(v));
}

// Lower-case hexadecimal, high nibble first.
inline std::string toHex(const unsigned char* bytes, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string s(n * 2, '0');
    for (size_t k = 0; k < n; ++k) {
        s[2 * k] = digits[bytes[k] >> 4];
        s[2 * k + 1] = digits[bytes[k] & 15];
    }
    return s;
}

// The buffering and padding that both digests share; `d.block()` compresses one
// 64-byte block and `d.blocks()` a run of them.
template <class Digest>
void feed(Digest& d, unsigned char* buffer, size_t& buffered, uint64_t& total, const void* data,
          size_t length) {
    if (length == 0) return;  // data may be null then
    const auto* p = static_cast<const unsigned char*>(data);
    total += length;
    if (buffered > 0) {
        size_t take = 64 - buffered;
        if (take > length) take = length;
        for (size_t k = 0; k < take; ++k) buffer[buffered + k] = p[k];
        buffered += take;
        p += take;
        length -= take;
        if (buffered < 64) return;
        d.block(buffer);
        buffered = 0;
    }
    // Whole blocks straight from the caller's memory, in one run: no copy
    // through the buffer, and the CPU's SHA instructions keep the state in
    // registers from block to block.
    if (length >= 64) {
        const size_t whole = length / 64;
        d.blocks(p, whole);
        p += whole * 64;
        length -= whole * 64;
    }
    for (size_t k = 0; k < length; ++k) buffer[k] = p[k];
    buffered = length;
}

template <class Digest>
void pad(Digest& d, unsigned char* buffer, size_t& buffered, uint64_t total) {
    buffer[buffered++] = 0x80;
    if (buffered > 56) {
        while (buffered < 64) buffer[buffered++] = 0;
        d.block(buffer);
        buffered = 0;
    }
    while (buffered < 56) buffer[buffered++] = 0;
    storeBe64(buffer + 56, total * 8);  // the bit length, modulo 2^64
    d.block(buffer);
    buffered = 0;
}

}  // namespace ov::digest
