// CRC-32 of zip: eight bytes per step through eight tables (the portable
// path), or folding 64 bytes at a time with carry-less multiplication where
// the CPU has it.
#include "support/crc32.h"

#include <array>
#include <cstring>

#include "support/cpu_paths.h"

#if !defined(OV_PORTABLE_DIGESTS) && (defined(__x86_64__) || defined(__i386__))
#define OV_CRC_CLMUL 1
#include <immintrin.h>
#endif

namespace ov {
namespace {

using Tables = std::array<std::array<uint32_t, 256>, 8>;

// Built at compile time, so two threads reaching the first CRC together need no guard.
// Table k advances a byte through k further zero bytes.
constexpr Tables makeTables() {
    Tables t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][n] = c;
    }
    for (uint32_t n = 0; n < 256; ++n)
        for (size_t k = 1; k < 8; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    return t;
}

constexpr Tables kTables = makeTables();

// On the complemented register.
uint32_t slicing(const unsigned char* p, size_t length, uint32_t c) {
    while (length >= 8) {
        uint32_t lo = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                      static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
        lo ^= c;
        c = kTables[7][lo & 0xFF] ^ kTables[6][(lo >> 8) & 0xFF] ^ kTables[5][(lo >> 16) & 0xFF] ^
            kTables[4][lo >> 24] ^ kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^ kTables[0][p[7]];
        p += 8;
        length -= 8;
    }
    while (length--) c = kTables[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    return c;
}

#ifdef OV_CRC_CLMUL
#define OV_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

OV_CLMUL_TARGET inline __m128i load(const unsigned char* q) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
}

// x times the two folding constants in k, added to the next 128 bits.
OV_CLMUL_TARGET inline __m128i fold(__m128i x, __m128i k, __m128i next) {
    const __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i hi = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(hi, lo), next);
}

// Folds 64-byte blocks four lanes wide, then to 128 bits, then reduces with
// Barrett's method. The constants are powers of x modulo the reflected
// polynomial (x^(4*128+32), x^(4*128-32), x^(128+32), x^(128-32), x^64) and
// the polynomial with its Barrett quotient. `length` is at least 64 and a
// multiple of 16; works on the complemented register.
OV_CLMUL_TARGET uint32_t folded(const unsigned char* p, size_t length, uint32_t c) {
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);

    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(c)));
    __m128i x2 = load(p + 16), x3 = load(p + 32), x4 = load(p + 48);
    p += 64;
    length -= 64;
    while (length >= 64) {
        x1 = fold(x1, k1k2, load(p));
        x2 = fold(x2, k1k2, load(p + 16));
        x3 = fold(x3, k1k2, load(p + 32));
        x4 = fold(x4, k1k2, load(p + 48));
        p += 64;
        length -= 64;
    }
    x1 = fold(x1, k3k4, x2);
    x1 = fold(x1, k3k4, x3);
    x1 = fold(x1, k3k4, x4);
    while (length >= 16) {
        x1 = fold(x1, k3k4, load(p));
        p += 16;
        length -= 16;
    }

    // 128 bits to 64.
    __m128i x2b = _mm_clmulepi64_si128(x1, k3k4, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2b);
    x2b = _mm_srli_si128(x1, 4);
    x1 = _mm_and_si128(x1, low32);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, k5, 0x00), x2b);

    // Barrett reduction to 32 bits.
    __m128i t = _mm_and_si128(x1, low32);
    t = _mm_clmulepi64_si128(t, poly, 0x10);
    t = _mm_and_si128(t, low32);
    t = _mm_clmulepi64_si128(t, poly, 0x00);
    x1 = _mm_xor_si128(x1, t);
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}
#endif

}  // namespace

uint32_t crc32(const void* data, size_t length, uint32_t crc) {
    if (length == 0) return crc;
    const auto* p = static_cast<const unsigned char*>(data);
    uint32_t c = ~crc;
#ifdef OV_CRC_CLMUL
    if (length >= 64 && cpu::hasClmul()) {
        const size_t bulk = length & ~size_t(15);
        c = folded(p, bulk, c);
        p += bulk;
        length -= bulk;
    }
#endif
    return ~slicing(p, length, c);
}

}  // namespace ov
