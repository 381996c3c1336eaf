#include "support/sha256.h"

#include "support/cpu_paths.h"
#include "support/digest_common.h"
#include "support/sha_x86.h"

namespace ov {

using ov::be32;
using digest::rotr;

namespace {

const uint32_t K[64] = {
    0x428a2f98u, 0x71374491u, 0xb5c0fbcfu, 0xe9b5dba5u, 0x3956c25bu, 0x59f111f1u, 0x923f82a4u, 0xab1c5ed5u,
    0xd807aa98u, 0x12835b01u, 0x243185beu, 0x550c7dc3u, 0x72be5d74u, 0x80deb1feu, 0x9bdc06a7u, 0xc19bf174u,
    0xe49b69c1u, 0xefbe4786u, 0x0fc19dc6u, 0x240ca1ccu, 0x2de92c6fu, 0x4a7484aau, 0x5cb0a9dcu, 0x76f988dau,
    0x983e5152u, 0xa831c66du, 0xb00327c8u, 0xbf597fc7u, 0xc6e00bf3u, 0xd5a79147u, 0x06ca6351u, 0x14292967u,
    0x27b70a85u, 0x2e1b2138u, 0x4d2c6dfcu, 0x53380d13u, 0x650a7354u, 0x766a0abbu, 0x81c2c92eu, 0x92722c85u,
    0xa2bfe8a1u, 0xa81a664bu, 0xc24b8b70u, 0xc76c51a3u, 0xd192e819u, 0xd6990624u, 0xf40e3585u, 0x106aa070u,
    0x19a4c116u, 0x1e376c08u, 0x2748774cu, 0x34b0bcb5u, 0x391c0cb3u, 0x4ed8aa4au, 0x5b9cca4fu, 0x682e6ff3u,
    0x748f82eeu, 0x78a5636fu, 0x84c87814u, 0x8cc70208u, 0x90befffau, 0xa4506cebu, 0xbef9a3f7u, 0xc67178f2u,
};

inline uint32_t bigSigma0(uint32_t x) { return rotr(x, 2) ^ rotr(x, 13) ^ rotr(x, 22); }
inline uint32_t bigSigma1(uint32_t x) { return rotr(x, 6) ^ rotr(x, 11) ^ rotr(x, 25); }
inline uint32_t smallSigma0(uint32_t x) { return rotr(x, 7) ^ rotr(x, 18) ^ (x >> 3); }
inline uint32_t smallSigma1(uint32_t x) { return rotr(x, 17) ^ rotr(x, 19) ^ (x >> 10); }
inline uint32_t ch(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
inline uint32_t maj(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (z & (x | y)); }

// The portable compression function.
void portableBlock(uint32_t* state, const unsigned char* p);

}  // namespace

Sha256::Sha256()
    : state_{0x6a09e667u, 0xbb67ae85u, 0x3c6ef372u, 0xa54ff53au,
             0x510e527fu, 0x9b05688cu, 0x1f83d9abu, 0x5be0cd19u},
      buffer_{} {}

void Sha256::update(const void* data, size_t length) {
    digest::feed(*this, buffer_, buffered_, total_, data, length);
}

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

void Sha256::blocks(const unsigned char* p, size_t count) {
#ifdef OV_SHA_X86
    if (cpu::hasSha()) {
        sha256BlocksX86(state_, p, count);
        return;
    }
#endif
    for (; count > 0; --count, p += 64) portableBlock(state_, p);
}

namespace {

void portableBlock(uint32_t* state_, const unsigned char* p) {
    uint32_t w[64];
    for (int t = 0; t < 16; ++t) w[t] = be32(p + 4 * t);
    for (int t = 16; t < 64; ++t)
        w[t] = smallSigma1(w[t - 2]) + w[t - 7] + smallSigma0(w[t - 15]) + w[t - 16];

    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];

    // Eight rounds per pass with the variables renamed instead of shifted.
#define OV_SHA256_ROUND(a, b, c, d, e, f, g, h, t)                 \
    do {                                                          \
        uint32_t t1 = h + bigSigma1(e) + ch(e, f, g) + K[t] + w[t]; \
        uint32_t t2 = bigSigma0(a) + maj(a, b, c);                \
        d += t1;                                                  \
        h = t1 + t2;                                              \
    } while (0)
    for (int t = 0; t < 64; t += 8) {
        OV_SHA256_ROUND(a, b, c, d, e, f, g, h, t + 0);
        OV_SHA256_ROUND(h, a, b, c, d, e, f, g, t + 1);
        OV_SHA256_ROUND(g, h, a, b, c, d, e, f, t + 2);
        OV_SHA256_ROUND(f, g, h, a, b, c, d, e, t + 3);
        OV_SHA256_ROUND(e, f, g, h, a, b, c, d, t + 4);
        OV_SHA256_ROUND(d, e, f, g, h, a, b, c, t + 5);
        OV_SHA256_ROUND(c, d, e, f, g, h, a, b, t + 6);
        OV_SHA256_ROUND(b, c, d, e, f, g, h, a, t + 7);
    }
#undef OV_SHA256_ROUND

    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
    state_[5] += f;
    state_[6] += g;
    state_[7] += h;
}

}  // namespace

}  // namespace ov
