#include "ios/sound/caf.h"

#include <cstring>

#include "support/byte_order.h"

namespace ios::sound {

using ov::be32;
using ov::be64;

namespace {

double beDouble(const uint8_t* p) {
    uint64_t bits = be64(p);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

void appendSamples(const uint8_t* p, uint64_t count, const CafInfo& info, Pcm& out) {
    const bool mono = info.channels == 1;
    const size_t start = out.samples.size();
    out.samples.resize(start + static_cast<size_t>(mono ? count * 2 : count));
    int16_t* dst = out.samples.data() + start;
    const int lo = info.littleEndian ? 0 : 1;  // byte holding the low half
    for (uint64_t i = 0; i < count; ++i, p += 2) {
        const int16_t s = static_cast<int16_t>(uint16_t(p[lo] | (p[1 - lo] << 8)));
        *dst++ = s;
        if (mono) *dst++ = s;
    }
}

}  // namespace

bool CafInfo::playsAsRecorded() const {
    return sampleRate == 44100.0 && bitsPerChannel == 16 && (formatFlags & 1) == 0 &&
           (channels == 1 || channels == 2);
}

namespace {

// The one chunk walk of both entry points. Without `out` the samples are only
// counted; the outcome is the same.
CafStatus walkCaf(const uint8_t* data, size_t size, Pcm* out, CafInfo& info) {
    info = CafInfo{};
    if (out) out->samples.clear();
    if (size < 8 || std::memcmp(data, "caff", 4) != 0) return CafStatus::NotCaf;
    uint64_t samples = 0;  // as appended: mono counts twice
    uint64_t pos = 8;
    while (size - pos >= 12) {
        const uint8_t* type = data + pos;
        const uint64_t rest = size - pos - 12;
        const uint64_t raw = be64(data + pos + 4);
        // Negative (top bit set) or past the end: the chunk takes the rest of the file.
        const uint64_t length = (raw >> 63) || raw > rest ? rest : raw;
        const uint8_t* body = data + pos + 12;
        if (std::memcmp(type, "desc", 4) == 0) {
            if (length < 32) return CafStatus::DamagedDesc;
            if (std::memcmp(body + 8, "lpcm", 4) != 0) return CafStatus::NotLpcm;
            info.described = true;
            info.sampleRate = beDouble(body);
            info.formatFlags = be32(body + 12);
            info.littleEndian = (info.formatFlags & 2) != 0;
            info.channels = be32(body + 24);
            info.bitsPerChannel = be32(body + 28);
        } else if (std::memcmp(type, "data", 4) == 0) {
            if (length < 4) return CafStatus::DamagedData;
            const uint64_t count = (length - 4) / 2;
            samples += info.channels == 1 ? count * 2 : count;
            if (out) appendSamples(body + 4, count, info, *out);
        }
        pos += 12 + length;
    }
    // Keep whole stereo frames only.
    if (out && out->samples.size() % 2) out->samples.pop_back();
    return samples < 2 ? CafStatus::NoSamples : CafStatus::Ok;
}

}  // namespace

CafStatus decodeCaf(const uint8_t* data, size_t size, Pcm& out, CafInfo& info) {
    return walkCaf(data, size, &out, info);
}

CafStatus checkCaf(const uint8_t* data, size_t size, CafInfo& info) { return walkCaf(data, size, nullptr, info); }

}  // namespace ios::sound
