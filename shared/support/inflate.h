#pragma once
// Raw deflate decoding (no zlib header, no trailer) over stb_image's zlib
// decoder, for zip entries and the phone-optimised PNG variant. The input is
// untrusted: the output buffer is allocated once, bounded by the caller's size
// and by what the input can possibly expand to, and never grows.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ov {

// The most bytes a deflate stream of `compressedLength` bytes can decode to.
// Deflate's densest code is a 258-byte match in 2 bits (1032 bytes per input
// byte); the constant covers the block headers and the final partial byte.
uint64_t maxInflatedSize(uint64_t compressedLength);

// Decodes `length` bytes of raw deflate data at `data` into `out`.
// `expectedSize` is the size the caller knows the data to have (a zip entry's
// recorded size, a PNG's scanline bytes). The stream may decode to fewer bytes
// (the caller compares sizes), but a stream that would produce more than
// `expectedSize` is a decoding failure, never a bigger allocation; an expected
// size of 0 accepts only a stream that decodes to nothing.
// Returns true with `out` replaced by the decoded bytes; false with `out`
// unchanged on damaged data, or when `length` or `expectedSize` does not fit
// the decoder's int (2 GiB, less a few bytes for `length`). Thread-safe.
bool inflateRaw(const void* data, size_t length, std::vector<uint8_t>& out, size_t expectedSize);

}  // namespace ov
