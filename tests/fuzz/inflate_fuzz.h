#pragma once
// Raw deflate through stb_image's decoder. The first four bytes (little-endian)
// are the size the caller expects; the rest is the stream.
#include <cstdint>
#include <vector>

#include "support/inflate.h"

namespace ovfuzz {

inline const char* inflateOne(const uint8_t* data, size_t size) {
    if (size < 4) return nullptr;
    const size_t expected = size_t(data[0]) | (size_t(data[1]) << 8) | (size_t(data[2]) << 16) |
                            (size_t(data[3]) << 24);
    const uint8_t* stream = data + 4;
    const size_t length = size - 4;

    const std::vector<uint8_t> sentinel = {0x5A, 0xA5};
    std::vector<uint8_t> out = sentinel;
    if (!ov::inflateRaw(stream, length, out, expected))
        return out == sentinel ? nullptr : "failed inflate changed the output";
    if (out.size() > expected) return "inflate gave more than the expected size";
    if (out.size() > ov::maxInflatedSize(length)) return "inflate gave more than the stream can hold";

    // The same stream against exactly its own size decodes the same bytes, and
    // one byte less is refused rather than cut short.
    std::vector<uint8_t> exact;
    if (!ov::inflateRaw(stream, length, exact, out.size())) return "inflate fails at its exact size";
    if (exact != out) return "inflate differs at its exact size";
    if (!out.empty()) {
        std::vector<uint8_t> shorter = sentinel;
        if (ov::inflateRaw(stream, length, shorter, out.size() - 1))
            return "inflate accepted a stream longer than the expected size";
    }
    return nullptr;
}

}  // namespace ovfuzz
