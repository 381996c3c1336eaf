#pragma once
// Builds small CAF files for the sound tests, byte by byte.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace iostest {

struct CafSpec {
    double rate = 44100.0;
    uint32_t channels = 1;
    uint32_t bits = 16;
    bool littleEndian = true;
    uint32_t extraFlags = 0;        // ORed into the format flags (1 = float)
    const char* format = "lpcm";
    bool withDesc = true;
    bool withData = true;
    int64_t dataSizeOverride = 0;   // used instead of the real size when not 0
    bool extraChunkFirst = false;   // a "free" chunk before the description
};

inline void putBE(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

inline std::vector<uint8_t> makeCaf(const std::vector<int16_t>& samples, const CafSpec& s = {}) {
    std::vector<uint8_t> out{'c', 'a', 'f', 'f', 0, 1, 0, 0};
    if (s.extraChunkFirst) {
        out.insert(out.end(), {'f', 'r', 'e', 'e'});
        putBE(out, 5, 8);
        out.insert(out.end(), {1, 2, 3, 4, 5});
    }
    if (s.withDesc) {
        out.insert(out.end(), {'d', 'e', 's', 'c'});
        putBE(out, 32, 8);
        uint64_t rateBits;
        std::memcpy(&rateBits, &s.rate, 8);
        putBE(out, rateBits, 8);
        out.insert(out.end(), s.format, s.format + 4);
        putBE(out, (s.littleEndian ? 2u : 0u) | s.extraFlags, 4);
        putBE(out, s.channels * s.bits / 8, 4);  // bytes per packet
        putBE(out, 1, 4);                        // frames per packet
        putBE(out, s.channels, 4);
        putBE(out, s.bits, 4);
    }
    if (s.withData) {
        out.insert(out.end(), {'d', 'a', 't', 'a'});
        int64_t size = s.dataSizeOverride ? s.dataSizeOverride : int64_t(4 + 2 * samples.size());
        putBE(out, uint64_t(size), 8);
        putBE(out, 0, 4);  // edit count
        for (int16_t v : samples) {
            uint16_t u = uint16_t(v);
            if (s.littleEndian) {
                out.push_back(uint8_t(u));
                out.push_back(uint8_t(u >> 8));
            } else {
                out.push_back(uint8_t(u >> 8));
                out.push_back(uint8_t(u));
            }
        }
    }
    return out;
}

// A mono sound of `frames` frames all at `value`.
inline std::vector<uint8_t> constantCaf(size_t frames, int16_t value) {
    return makeCaf(std::vector<int16_t>(frames, value));
}

}  // namespace iostest
