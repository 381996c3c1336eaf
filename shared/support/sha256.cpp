/*
 * Computes SHA-256 in the same shape as the SHA-1 code. update and final go through the shared
 * digest helpers, and blocks uses x86 SHA instructions when available, otherwise a portable
 * compressor chosen at run time. compress reads the state into locals once, runs all 64 rounds for
 * each block while the locals carry the chaining value between blocks, and stores the state back
 * once at the end.
 */
#include "support/sha256.h"

#include "support/cpu_paths.h"
#include "support/digest_common.h"
#include "support/sha_x86.h"

namespace ov {

using ov::be32;
using digest::rotr;

namespace {

// The portable compression over `count` blocks.
void portableBlocks(uint32_t* state, const unsigned char* p, size_t count);

}  // namespace

// The eight standard starting words and a zeroed buffer.
Sha256::Sha256()
    : state_{0x6a09e667u, 0xbb67ae85u, 0x3c6ef372u, 0xa54ff53au,
             0x510e527fu, 0x9b05688cu, 0x1f83d9abu, 0x5be0cd19u},
      buffer_{} {}

void Sha256::update(const void* data, size_t length) {
    digest::feed(*this, buffer_, buffered_, total_, data, length);
}

// Pads the message, then writes the eight state words big-endian as 32 bytes.
void Sha256::final(unsigned char* out) {
    digest::pad(*this, buffer_, buffered_, total_);
    for (int k = 0; k < 8; ++k) digest::storeBe32(out + 4 * k, state_[k]);
}

std::string Sha256::hex() {
    unsigned char d[32];
    final(d);
    return digest::toHex(d, sizeof d);
}

std::string Sha256::hexOf(const void* data, size_t length) {
    Sha256 s;
    s.update(data, length);
    return s.hex();
}

void Sha256::block(const unsigned char* p) { blocks(p, 1); }

// The x86 path needs both the build option and the CPU's support.
void Sha256::blocks(const unsigned char* p, size_t count) {
#ifdef OV_SHA_X86
    if (cpu::hasSha()) {
        sha256BlocksX86(state_, p, count);
        return;
    }
#endif
    portableBlocks(state_, p, count);
}

namespace {

// OV_S0 and OV_S1 are the round functions on a and e; the lower-case ones are the schedule
// functions.
#define OV_S0(x) (rotr(x, 2) ^ rotr(x, 13) ^ rotr(x, 22))
#define OV_S1(x) (rotr(x, 6) ^ rotr(x, 11) ^ rotr(x, 25))
#define OV_s0(x) (rotr(x, 7) ^ rotr(x, 18) ^ ((x) >> 3))
#define OV_s1(x) (rotr(x, 17) ^ rotr(x, 19) ^ ((x) >> 10))

// All 64 rounds written out with the constants in the code, the variables renamed
// instead of shifted and the message schedule kept as a rolling window of 16 words
// in locals, so the compiler keeps what it can in registers. Maj(a, b, c) is
// b ^ ((a ^ b) & (b ^ c)), and this round's b ^ c is the last round's a ^ b. The sum
// that does not wait for e (h + K + W + Ch) is formed first, so each round's chain
// from e to the next e stays short.
OV_DIGEST_INLINE void compress(uint32_t* state, const unsigned char* p, size_t count) {
    // Loaded once, and carried across blocks because each block adds its starting copy back into
    // them.
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (; count > 0; --count, p += 64) {
        uint32_t w0 = be32(p), w1 = be32(p + 4), w2 = be32(p + 8), w3 = be32(p + 12);
        uint32_t w4 = be32(p + 16), w5 = be32(p + 20), w6 = be32(p + 24), w7 = be32(p + 28);
        uint32_t w8 = be32(p + 32), w9 = be32(p + 36), w10 = be32(p + 40), w11 = be32(p + 44);
        uint32_t w12 = be32(p + 48), w13 = be32(p + 52), w14 = be32(p + 56), w15 = be32(p + 60);
        // The block's starting values, kept for the feed-forward.
        const uint32_t a0 = a, b0 = b, c0 = c, d0 = d, e0 = e, f0 = f, g0 = g, h0 = h;
        // bc must start as b ^ c for the first round's majority. ab is overwritten in each round
        // before it is read.
        uint32_t bc = b ^ c, ab = 0;
// t1 is h + K + W + Ch(e,f,g) + S1(e), with Ch written as g ^ (e & (f ^ g)). Majority uses the
// saved bc, and this round's a ^ b becomes the next round's bc because the next round's b and c
// are this round's a and b. d += t1 gives the new e, and h becomes the new a.
#define OV_R(a, b, c, d, e, f, g, h, k, w)                                  \
    do {                                                                    \
        const uint32_t t1 = (h + (k) + (w) + (g ^ (e & (f ^ g)))) + OV_S1(e); \
        ab = a ^ b;                                                         \
        const uint32_t t2 = OV_S0(a) + (b ^ (ab & bc));                     \
        bc = ab;                                                            \
        d += t1;                                                            \
        h = t1 + t2;                                                        \
    } while (0)
// Updates the word holding W[t-16] in place to W[t]. In the first round of a group, w0 += s1(w14)
// + w9 + s0(w1) turns W0 into W16.
#define OV_W(w, w2, w7, w15) (w += OV_s1(w2) + w7 + OV_s0(w15))
// The role shift of one per round brings the variables back to a..h after 16 rounds, so
// consecutive groups line up.
#define OV_SIXTEEN(k0, k1, k2, k3, k4, k5, k6, k7, k8, k9, k10, k11, k12, k13, k14, k15) \
    do {                                                                                 \
        OV_R(a, b, c, d, e, f, g, h, k0, OV_W(w0, w14, w9, w1));                         \
        OV_R(h, a, b, c, d, e, f, g, k1, OV_W(w1, w15, w10, w2));                        \
        OV_R(g, h, a, b, c, d, e, f, k2, OV_W(w2, w0, w11, w3));                         \
        OV_R(f, g, h, a, b, c, d, e, k3, OV_W(w3, w1, w12, w4));                         \
        OV_R(e, f, g, h, a, b, c, d, k4, OV_W(w4, w2, w13, w5));                         \
        OV_R(d, e, f, g, h, a, b, c, k5, OV_W(w5, w3, w14, w6));                         \
        OV_R(c, d, e, f, g, h, a, b, k6, OV_W(w6, w4, w15, w7));                         \
        OV_R(b, c, d, e, f, g, h, a, k7, OV_W(w7, w5, w0, w8));                          \
        OV_R(a, b, c, d, e, f, g, h, k8, OV_W(w8, w6, w1, w9));                          \
        OV_R(h, a, b, c, d, e, f, g, k9, OV_W(w9, w7, w2, w10));                         \
        OV_R(g, h, a, b, c, d, e, f, k10, OV_W(w10, w8, w3, w11));                       \
        OV_R(f, g, h, a, b, c, d, e, k11, OV_W(w11, w9, w4, w12));                       \
        OV_R(e, f, g, h, a, b, c, d, k12, OV_W(w12, w10, w5, w13));                      \
        OV_R(d, e, f, g, h, a, b, c, k13, OV_W(w13, w11, w6, w14));                      \
        OV_R(c, d, e, f, g, h, a, b, k14, OV_W(w14, w12, w7, w15));                      \
        OV_R(b, c, d, e, f, g, h, a, k15, OV_W(w15, w13, w8, w0));                       \
    } while (0)
        // Rounds 0 to 15 use the message words as loaded.
        OV_R(a, b, c, d, e, f, g, h, 0x428a2f98u, w0);
        OV_R(h, a, b, c, d, e, f, g, 0x71374491u, w1);
        OV_R(g, h, a, b, c, d, e, f, 0xb5c0fbcfu, w2);
        OV_R(f, g, h, a, b, c, d, e, 0xe9b5dba5u, w3);
        OV_R(e, f, g, h, a, b, c, d, 0x3956c25bu, w4);
        OV_R(d, e, f, g, h, a, b, c, 0x59f111f1u, w5);
        OV_R(c, d, e, f, g, h, a, b, 0x923f82a4u, w6);
        OV_R(b, c, d, e, f, g, h, a, 0xab1c5ed5u, w7);
        OV_R(a, b, c, d, e, f, g, h, 0xd807aa98u, w8);
        OV_R(h, a, b, c, d, e, f, g, 0x12835b01u, w9);
        OV_R(g, h, a, b, c, d, e, f, 0x243185beu, w10);
        OV_R(f, g, h, a, b, c, d, e, 0x550c7dc3u, w11);
        OV_R(e, f, g, h, a, b, c, d, 0x72be5d74u, w12);
        OV_R(d, e, f, g, h, a, b, c, 0x80deb1feu, w13);
        OV_R(c, d, e, f, g, h, a, b, 0x9bdc06a7u, w14);
        OV_R(b, c, d, e, f, g, h, a, 0xc19bf174u, w15);
        // Rounds 16 to 63 run as three groups of 16, each expanding the schedule as it goes.
        OV_SIXTEEN(0xe49b69c1u, 0xefbe4786u, 0x0fc19dc6u, 0x240ca1ccu, 0x2de92c6fu, 0x4a7484aau, 0x5cb0a9dcu,
                   0x76f988dau, 0x983e5152u, 0xa831c66du, 0xb00327c8u, 0xbf597fc7u, 0xc6e00bf3u, 0xd5a79147u,
                   0x06ca6351u, 0x14292967u);
        OV_SIXTEEN(0x27b70a85u, 0x2e1b2138u, 0x4d2c6dfcu, 0x53380d13u, 0x650a7354u, 0x766a0abbu, 0x81c2c92eu,
                   0x92722c85u, 0xa2bfe8a1u, 0xa81a664bu, 0xc24b8b70u, 0xc76c51a3u, 0xd192e819u, 0xd6990624u,
                   0xf40e3585u, 0x106aa070u);
        OV_SIXTEEN(0x19a4c116u, 0x1e376c08u, 0x2748774cu, 0x34b0bcb5u, 0x391c0cb3u, 0x4ed8aa4au, 0x5b9cca4fu,
                   0x682e6ff3u, 0x748f82eeu, 0x78a5636fu, 0x84c87814u, 0x8cc70208u, 0x90befffau, 0xa4506cebu,
                   0xbef9a3f7u, 0xc67178f2u);
#undef OV_SIXTEEN
#undef OV_W
#undef OV_R
        // Feed-forward, so the locals now hold the new chaining value.
        a += a0;
        b += b0;
        c += c0;
        d += d0;
        e += e0;
        f += f0;
        g += g0;
        h += h0;
    }
    // The state array is written only after every block is done.
    state[0] = a;
    state[1] = b;
    state[2] = c;
    state[3] = d;
    state[4] = e;
    state[5] = f;
    state[6] = g;
    state[7] = h;
}

#undef OV_s1
#undef OV_s0
#undef OV_S1
#undef OV_S0

// Both compressors share one body. The BMI2 attribute only widens the instructions the compiler
// may use.
void compressPlain(uint32_t* state, const unsigned char* p, size_t count) { compress(state, p, count); }

#ifdef OV_DIGEST_BMI2
OV_DIGEST_BMI2 void compressBmi2(uint32_t* state, const unsigned char* p, size_t count) {
    compress(state, p, count);
}
#endif

// Decides at run time, so a build that includes the BMI2 version still runs on CPUs without it.
void portableBlocks(uint32_t* state, const unsigned char* p, size_t count) {
#ifdef OV_DIGEST_BMI2
    if (cpu::hasBmi2()) {
        compressBmi2(state, p, count);
        return;
    }
#endif
    compressPlain(state, p, count);
}

}  // namespace

}  // namespace ov
