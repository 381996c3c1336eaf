/*
 * Computes SHA-1. update and final hand the object, its 64-byte buffer and its counters to the
 * shared digest helpers. blocks is the compression entry point: it uses x86 SHA instructions when
 * they are built in and the CPU reports them, and otherwise the portable compressor, which is
 * built twice and chosen at run time. compressOne runs all 80 rounds over one 64-byte block and
 * adds the result into the state.
 */
#include "support/sha1.h"

#include "support/cpu_paths.h"
#include "support/digest_common.h"
#include "support/sha_x86.h"

namespace ov {

using ov::be32;
using digest::rotl;

namespace {
// The portable compression over `count` blocks.
void portableBlocks(uint32_t* state, const unsigned char* p, size_t count);
}  // namespace

// Loads the five standard SHA-1 starting words and zeroes the buffer.
Sha1::Sha1() : state_{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u}, buffer_{} {}

void Sha1::update(const void* data, size_t length) {
    digest::feed(*this, buffer_, buffered_, total_, data, length);
}

// Pads the message, then writes the five state words big-endian as 20 bytes.
void Sha1::final(unsigned char* out) {
    digest::pad(*this, buffer_, buffered_, total_);
    for (int k = 0; k < 5; ++k) digest::storeBe32(out + 4 * k, state_[k]);
}

// Calls final(), so the object is consumed.
std::string Sha1::hex() {
    unsigned char d[20];
    final(d);
    return digest::toHex(d, sizeof d);
}

std::string Sha1::hexOf(const void* data, size_t length) {
    Sha1 s;
    s.update(data, length);
    return s.hex();
}

void Sha1::block(const unsigned char* p) { blocks(p, 1); }

// Compile-time support alone is not enough for the x86 path; the CPU must also report the
// instructions.
void Sha1::blocks(const unsigned char* p, size_t count) {
#ifdef OV_SHA_X86
    if (cpu::hasSha()) {
        sha1BlocksX86(state_, p, count);
        return;
    }
#endif
    portableBlocks(state_, p, count);
}

namespace {

OV_DIGEST_INLINE void compressOne(uint32_t* state_, const unsigned char* p) {
    // The 80-word schedule is kept as a rolling window of 16 words.
    uint32_t w[16];
    // The first 16 schedule words are the block's big-endian words.
    for (int t = 0; t < 16; ++t) w[t] = be32(p + 4 * t);
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];

// Slot t & 15 still holds W[t-16], and slots (t+13), (t+8) and (t+2) & 15 hold W[t-3], W[t-8] and
// W[t-14]. For t = 16, slots 13, 8, 2 and 0 are combined and the result overwrites slot 0.
#define OV_SHA1_W(t) \
    (w[(t) & 15] = rotl(w[((t) + 13) & 15] ^ w[((t) + 8) & 15] ^ w[((t) + 2) & 15] ^ w[(t) & 15], 1))
// F0 is the choose function written with one fewer operation, F1 is parity and F2 is majority.
#define OV_SHA1_F0(b, c, d) ((d) ^ ((b) & ((c) ^ (d))))
#define OV_SHA1_F1(b, c, d) ((b) ^ (c) ^ (d))
#define OV_SHA1_F2(b, c, d) (((b) & (c)) | ((d) & ((b) | (c))))
    // Five rounds per step with the variables renamed instead of shifted.
    // What does not wait for a is summed first: a's chain to the next a is one
    // rotate and one add.
#define OV_SHA1_ROUND(a, b, c, d, e, f, k, wt)           \
    do {                                                 \
        e += (wt) + (k) + f(b, c, d);                    \
        e += rotl(a, 5);                                 \
        b = rotl(b, 30);                                 \
    } while (0)
// Each round shifts the argument roles by one, so after five rounds the variables are back in
// their starting roles without any copying.
#define OV_SHA1_FIVE(f, k, t, wexpr)                         \
    do {                                                     \
        OV_SHA1_ROUND(a, b, c, d, e, f, k, wexpr((t) + 0));  \
        OV_SHA1_ROUND(e, a, b, c, d, f, k, wexpr((t) + 1));  \
        OV_SHA1_ROUND(d, e, a, b, c, f, k, wexpr((t) + 2));  \
        OV_SHA1_ROUND(c, d, e, a, b, f, k, wexpr((t) + 3));  \
        OV_SHA1_ROUND(b, c, d, e, a, f, k, wexpr((t) + 4));  \
    } while (0)
#define OV_SHA1_LOAD(t) w[t]

    // Rounds 0 to 14 use the loaded words directly.
    OV_SHA1_FIVE(OV_SHA1_F0, 0x5A827999u, 0, OV_SHA1_LOAD);
    OV_SHA1_FIVE(OV_SHA1_F0, 0x5A827999u, 5, OV_SHA1_LOAD);
    OV_SHA1_FIVE(OV_SHA1_F0, 0x5A827999u, 10, OV_SHA1_LOAD);
    OV_SHA1_ROUND(a, b, c, d, e, OV_SHA1_F0, 0x5A827999u, w[15]);
    // Rounds 16 to 19 start expanding the schedule but still use the first function and constant.
    OV_SHA1_ROUND(e, a, b, c, d, OV_SHA1_F0, 0x5A827999u, OV_SHA1_W(16));
    OV_SHA1_ROUND(d, e, a, b, c, OV_SHA1_F0, 0x5A827999u, OV_SHA1_W(17));
    OV_SHA1_ROUND(c, d, e, a, b, OV_SHA1_F0, 0x5A827999u, OV_SHA1_W(18));
    OV_SHA1_ROUND(b, c, d, e, a, OV_SHA1_F0, 0x5A827999u, OV_SHA1_W(19));
    // Written out rather than looped, so every schedule index is a constant and
    // the window can live in registers.
    OV_SHA1_FIVE(OV_SHA1_F1, 0x6ED9EBA1u, 20, OV_SHA1_W);
    OV_SHA1_FIVE(OV_SHA1_F1, 0x6ED9EBA1u, 25, OV_SHA1_W);
    OV_SHA1_FIVE(OV_SHA1_F1, 0x6ED9EBA1u, 30, OV_SHA1_W);
    OV_SHA1_FIVE(OV_SHA1_F1, 0x6ED9EBA1u, 35, OV_SHA1_W);
    // Rounds 40 to 59 use majority.
    OV_SHA1_FIVE(OV_SHA1_F2, 0x8F1BBCDCu, 40, OV_SHA1_W);
    OV_SHA1_FIVE(OV_SHA1_F2, 0x8F1BBCDCu, 45, OV_SHA1_W);
    OV_SHA1_FIVE(OV_SHA1_F2, 0x8F1BBCDCu, 50, OV_SHA1_W);
    OV_SHA1_FIVE(OV_SHA1_F2, 0x8F1BBCDCu, 55, OV_SHA1_W);
    // Rounds 60 to 79 return to parity with the fourth constant.
    OV_SHA1_FIVE(OV_SHA1_F1, 0xCA62C1D6u, 60, OV_SHA1_W);
    OV_SHA1_FIVE(OV_SHA1_F1, 0xCA62C1D6u, 65, OV_SHA1_W);
    OV_SHA1_FIVE(OV_SHA1_F1, 0xCA62C1D6u, 70, OV_SHA1_W);
    OV_SHA1_FIVE(OV_SHA1_F1, 0xCA62C1D6u, 75, OV_SHA1_W);
#undef OV_SHA1_LOAD
#undef OV_SHA1_FIVE
#undef OV_SHA1_ROUND
#undef OV_SHA1_F2
#undef OV_SHA1_F1
#undef OV_SHA1_F0
#undef OV_SHA1_W

    // Feed-forward: the block's result is added into the incoming state.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
}

// The plain and BMI2 versions share one body. The attribute only lets the compiler use BMI2
// instructions in the second one.
void compressPlain(uint32_t* state, const unsigned char* p, size_t count) {
    for (; count > 0; --count, p += 64) compressOne(state, p);
}

#ifdef OV_DIGEST_BMI2
OV_DIGEST_BMI2 void compressBmi2(uint32_t* state, const unsigned char* p, size_t count) {
    for (; count > 0; --count, p += 64) compressOne(state, p);
}
#endif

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
