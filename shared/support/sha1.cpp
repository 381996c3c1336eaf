#include "support/sha1.h"

#include "support/digest_common.h"

namespace ov {

using digest::loadBe32;
using digest::rotl;

Sha1::Sha1() : state_{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u}, buffer_{} {}

void Sha1::update(const void* data, size_t length) {
    digest::feed(*this, buffer_, buffered_, total_, data, length);
}

void Sha1::final(unsigned char* out) {
    digest::pad(*this, buffer_, buffered_, total_);
    for (int k = 0; k < 5; ++k) digest::storeBe32(out + 4 * k, state_[k]);
}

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

void Sha1::block(const unsigned char* p) {
    // The 80-word schedule is kept as a rolling window of 16 words.
    uint32_t w[16];
    for (int t = 0; t < 16; ++t) w[t] = loadBe32(p + 4 * t);
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];

    auto sched = [&w](int t) {
        uint32_t v = rotl(w[(t + 13) & 15] ^ w[(t + 8) & 15] ^ w[(t + 2) & 15] ^ w[t & 15], 1);
        w[t & 15] = v;
        return v;
    };
    auto step = [&](uint32_t f, uint32_t k, uint32_t wt) {
        uint32_t tmp = rotl(a, 5) + f + e + k + wt;
        e = d;
        d = c;
        c = rotl(b, 30);
        b = a;
        a = tmp;
    };

    for (int t = 0; t < 16; ++t) step((b & c) | (~b & d), 0x5A827999u, w[t]);
    for (int t = 16; t < 20; ++t) step((b & c) | (~b & d), 0x5A827999u, sched(t));
    for (int t = 20; t < 40; ++t) step(b ^ c ^ d, 0x6ED9EBA1u, sched(t));
    for (int t = 40; t < 60; ++t) step((b & c) | (b & d) | (c & d), 0x8F1BBCDCu, sched(t));
    for (int t = 60; t < 80; ++t) step(b ^ c ^ d, 0xCA62C1D6u, sched(t));

    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
}

}  // namespace ov
