#include "support/inflate.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <stb_image.h>

namespace ov {
namespace {

constexpr size_t kInputPadding = 8;

}  // namespace

uint64_t maxInflatedSize(uint64_t compressedLength) {
    constexpr uint64_t kPerByte = 1032;
    constexpr uint64_t kSlack = 1024;
    if (compressedLength > (UINT64_MAX - kSlack) / kPerByte) return UINT64_MAX;
    return compressedLength * kPerByte + kSlack;
}

bool inflateRaw(const void* data, size_t length, std::vector<uint8_t>& out, size_t expectedSize) {
    if (length > static_cast<size_t>(INT_MAX) - kInputPadding || expectedSize > static_cast<size_t>(INT_MAX))
        return false;
    if (length > 0 && data == nullptr) return false;
    // A claimed size the input cannot reach would only cost memory: allocate what
    // the stream can produce at most; the caller sees the shorter result.
    const size_t capacity = static_cast<size_t>(
        std::min<uint64_t>(expectedSize, maxInflatedSize(length)));

    // stb's decoder refuses a valid stream whose last code sits in its final
    // bits: it wants 16 bits in hand before every code and treats the end of
    // input as an error. Inside PNG and zlib data the 4-byte checksum trailer
    // hides that; raw deflate has no trailer, so zero bytes stand in for it.
    // Nothing after the final block is decoded, so the padding never shows.
    std::vector<char> in(length + kInputPadding, 0);
    if (length) std::memcpy(in.data(), data, length);

    std::vector<uint8_t> buf(capacity);
    char none = 0;  // stb wants a real pointer even for an empty buffer
    char* obuf = capacity ? reinterpret_cast<char*>(buf.data()) : &none;
    const int n = stbi_zlib_decode_noheader_buffer(obuf, static_cast<int>(capacity), in.data(),
                                                   static_cast<int>(in.size()));
    if (n < 0 || static_cast<size_t>(n) > capacity) return false;
    buf.resize(static_cast<size_t>(n));
    out.swap(buf);
    return true;
}

}  // namespace ov
