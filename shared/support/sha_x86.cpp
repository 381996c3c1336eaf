// SHA-256 and SHA-1 compression with the x86 SHA instructions: the message
// schedule and the rounds run in vector registers, four rounds per step.
#include "support/sha_x86.h"

#ifdef OV_SHA_X86
#include <immintrin.h>

// Enables the SHA, SSE4.1 and SSSE3 instructions for these two functions only, so the rest of the
// build keeps its baseline instruction set.
#define OV_SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))

namespace ov {
namespace {

// The 64 SHA-256 round constants. They are aligned to 16 bytes because each group g reads
// constants 4g to 4g+3 with an aligned vector load.
alignas(16) const uint32_t kSha256K[64] = {
    0x428a2f98u, 0x71374491u, 0xb5c0fbcfu, 0xe9b5dba5u, 0x3956c25bu, 0x59f111f1u, 0x923f82a4u, 0xab1c5ed5u,
    0xd807aa98u, 0x12835b01u, 0x243185beu, 0x550c7dc3u, 0x72be5d74u, 0x80deb1feu, 0x9bdc06a7u, 0xc19bf174u,
    0xe49b69c1u, 0xefbe4786u, 0x0fc19dc6u, 0x240ca1ccu, 0x2de92c6fu, 0x4a7484aau, 0x5cb0a9dcu, 0x76f988dau,
    0x983e5152u, 0xa831c66du, 0xb00327c8u, 0xbf597fc7u, 0xc6e00bf3u, 0xd5a79147u, 0x06ca6351u, 0x14292967u,
    0x27b70a85u, 0x2e1b2138u, 0x4d2c6dfcu, 0x53380d13u, 0x650a7354u, 0x766a0abbu, 0x81c2c92eu, 0x92722c85u,
    0xa2bfe8a1u, 0xa81a664bu, 0xc24b8b70u, 0xc76c51a3u, 0xd192e819u, 0xd6990624u, 0xf40e3585u, 0x106aa070u,
    0x19a4c116u, 0x1e376c08u, 0x2748774cu, 0x34b0bcb5u, 0x391c0cb3u, 0x4ed8aa4au, 0x5b9cca4fu, 0x682e6ff3u,
    0x748f82eeu, 0x78a5636fu, 0x84c87814u, 0x8cc70208u, 0x90befffau, 0xa4506cebu, 0xbef9a3f7u, 0xc67178f2u,
};

}  // namespace

OV_SHA_TARGET void sha256BlocksX86(uint32_t state[8], const unsigned char* data, size_t count) {
    // Big-endian words of the message.
    const __m128i swap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    // The instructions keep the state as (A, B, E, F) and (C, D, G, H).
    __m128i tmp = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    // The 0xB1 shuffle swaps neighbouring words, giving lanes (B,A,D,C). The 0x1B shuffle reverses
    // the words, giving lanes (H,G,F,E).
    __m128i s1 = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    // Takes (F,E) from s1's high half and (B,A) from tmp's low half, so from the top lane down
    // this reads A,B,E,F.
    __m128i s0 = _mm_alignr_epi8(tmp, s1, 8);
    // Keeps (H,G) in the low lanes and takes (D,C) from tmp for the high lanes, so from the top
    // lane down this reads C,D,G,H.
    s1 = _mm_blend_epi16(s1, tmp, 0xF0);

    for (; count > 0; --count, data += 64) {
        // Each block's result is added to the state it started from.
        const __m128i abefSaved = s0, cdghSaved = s1;
        __m128i w[4];
#pragma GCC unroll 16
        // Sixteen groups of four rounds make 64 rounds. w is a ring of four groups, holding the
        // last sixteen schedule words, and group g sits in slot g & 3.
        for (int g = 0; g < 16; ++g) {
            if (g < 4) {
                w[g] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * g)), swap);
            }
            __m128i msg = _mm_add_epi32(w[g & 3], _mm_load_si128(reinterpret_cast<const __m128i*>(kSha256K + 4 * g)));
            s1 = _mm_sha256rnds2_epu32(s1, s0, msg);
            // Each rnds2 call runs two rounds on the low two lanes. This shuffle moves lanes 2 and
            // 3 down for the next two rounds. Alternating the s1 and s0 targets puts A,B,E,F back
            // in s0 after each pair of calls.
            msg = _mm_shuffle_epi32(msg, 0x0E);
            s0 = _mm_sha256rnds2_epu32(s0, s1, msg);
            // The next four schedule words, from the sixteen before them.
            if (g >= 3 && g < 15) {
                // At step g this builds group g+1 into the slot of group g-3. For example, at g =
                // 3 it builds words 16-19 from words 0-15, and the last one built is group 15, at
                // g = 14.
                __m128i next = _mm_sha256msg1_epu32(w[(g + 1) & 3], w[(g + 2) & 3]);
                next = _mm_add_epi32(next, _mm_alignr_epi8(w[g & 3], w[(g + 3) & 3], 4));
                w[(g + 1) & 3] = _mm_sha256msg2_epu32(next, w[g & 3]);
            }
        }
        s0 = _mm_add_epi32(s0, abefSaved);
        s1 = _mm_add_epi32(s1, cdghSaved);
    }

    // Undoes the lane order set up on entry, so the state is stored back in A..H word order.
    tmp = _mm_shuffle_epi32(s0, 0x1B);
    s1 = _mm_shuffle_epi32(s1, 0xB1);
    s0 = _mm_blend_epi16(tmp, s1, 0xF0);
    s1 = _mm_alignr_epi8(s1, tmp, 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), s0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), s1);
}

OV_SHA_TARGET void sha1BlocksX86(uint32_t state[5], const unsigned char* data, size_t count) {
    // Reverses all sixteen bytes. This makes each word big-endian and puts the first word in the
    // top lane, where the SHA-1 instructions expect it.
    const __m128i swap = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);

    for (; count > 0; --count, data += 64) {
        const __m128i abcdSaved = abcd, eSaved = e0;
        __m128i w[4];
        __m128i e[2] = {e0, e0};
#pragma GCC unroll 20
        for (int g = 0; g < 20; ++g) {
            if (g < 4) {
                w[g] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * g)), swap);
            } else {
                // W[g] from the four groups before it.
                __m128i next = _mm_sha1msg1_epu32(w[g & 3], w[(g + 1) & 3]);
                next = _mm_xor_si128(next, w[(g + 2) & 3]);
                // W[t] is rol1(W[t-3] ^ W[t-8] ^ W[t-14] ^ W[t-16]). Here msg1 and the xor combine
                // groups g-4, g-3 and g-2, and msg2 adds group g-1 and the rotation.
                w[g & 3] = _mm_sha1msg2_epu32(next, w[(g + 3) & 3]);
            }
            // E of this group: the saved E plus the words for the first one,
            // then derived from the A four rounds back.
            __m128i& cur = e[g & 1];
            // Group 0 adds the saved E as it is. Every later group's E comes from the A register
            // saved one group earlier, which nexte rotates by 30 and adds to the words.
            cur = g == 0 ? _mm_add_epi32(cur, w[0]) : _mm_sha1nexte_epu32(cur, w[g & 3]);
            e[(g + 1) & 1] = abcd;
            // Rounds 0-19, 20-39, 40-59 and 60-79 use functions 0 to 3. The function must be an
            // immediate constant, so a switch picks it.
            switch (g / 5) {
            case 0: abcd = _mm_sha1rnds4_epu32(abcd, cur, 0); break;
            case 1: abcd = _mm_sha1rnds4_epu32(abcd, cur, 1); break;
            case 2: abcd = _mm_sha1rnds4_epu32(abcd, cur, 2); break;
            default: abcd = _mm_sha1rnds4_epu32(abcd, cur, 3); break;
            }
        }
        // e[0] holds the A register saved before group 19, so nexte gives this block's E plus the
        // saved E.
        e0 = _mm_sha1nexte_epu32(e[0], eSaved);
        abcd = _mm_add_epi32(abcd, abcdSaved);
    }

    abcd = _mm_shuffle_epi32(abcd, 0x1B);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), abcd);
    // E lives in the top lane, lane 3.
    state[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

}  // namespace ov
#endif
