// Raw deflate over stb_image's decoder, bounded by the caller's size and by the stream's reach.
#include "support/inflate.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

extern "C" int ov_inflate_raw(char* out, int capacity, const unsigned char* in, int length, int padded);

namespace ov {

uint64_t maxInflatedSize(uint64_t compressedLength) {
    constexpr uint64_t kPerByte = 1032;
    constexpr uint64_t kSlack = 1024;
    if (compressedLength > (UINT64_MAX - kSlack) / kPerByte) return UINT64_MAX;
    return compressedLength * kPerByte + kSlack;
}

namespace {

// Decodes into out[0, capacity) after zeroing its first `zeroed` bytes. stb's
// decoder takes the reserved distance codes 30 and 31 as a distance of 0 and
// copies each output byte from itself, so a damaged stream would hand back
// whatever the buffer held before (a reused buffer's earlier file, or stale
// heap); zeroed room makes such bytes zeros, whatever the capacity.
int64_t decode(const uint8_t* in, size_t length, uint8_t* out, size_t capacity, size_t zeroed) {
    if (length > static_cast<size_t>(INT_MAX) - kInflatePadding || capacity > static_cast<size_t>(INT_MAX))
        return -1;
    if (!in) return -1;
    if (zeroed) std::memset(out, 0, zeroed);
    const int n = ov_inflate_raw(reinterpret_cast<char*>(out), static_cast<int>(capacity), in,
                                 static_cast<int>(length), static_cast<int>(length + kInflatePadding));
    if (n < 0 || static_cast<size_t>(n) > capacity) return -1;
    return n;
}

}  // namespace

int64_t inflateRawPadded(const uint8_t* in, size_t length, uint8_t* out, size_t capacity) {
    return decode(in, length, out, capacity, capacity);
}

int64_t inflateRawInPlace(uint8_t* buffer, size_t inputOffset, size_t length, size_t capacity) {
    // Zeroed only up to the input: a self-copy beyond reads this stream's own
    // bytes, never an earlier file's.
    if (!buffer) return -1;
    return decode(buffer + inputOffset, length, buffer, capacity, std::min(capacity, inputOffset));
}

bool inflateRaw(const void* data, size_t length, std::vector<uint8_t>& out, size_t expectedSize) {
    if (length > static_cast<size_t>(INT_MAX) - kInflatePadding || expectedSize > static_cast<size_t>(INT_MAX))
        return false;
    if (length > 0 && data == nullptr) return false;
    // A claimed size the input cannot reach would only cost memory: room for
    // what the stream can produce at most; the caller sees the shorter result.
    const size_t capacity = static_cast<size_t>(std::min<uint64_t>(expectedSize, maxInflatedSize(length)));

    std::unique_ptr<uint8_t[]> in(new (std::nothrow) uint8_t[length + kInflatePadding]);
    if (!in) return false;
    if (length) std::memcpy(in.get(), data, length);
    std::memset(in.get() + length, 0, kInflatePadding);

    // The room is bounded by what the stream can reach, so zeroing it (see
    // inflateRawPadded) costs no more than the decoding itself.
    std::unique_ptr<uint8_t[]> buf(new (std::nothrow) uint8_t[capacity ? capacity : 1]);
    if (!buf) return false;
    const int64_t n = inflateRawPadded(in.get(), length, buf.get(), capacity);
    if (n < 0) return false;
    out.assign(buf.get(), buf.get() + n);
    return true;
}

}  // namespace ov
