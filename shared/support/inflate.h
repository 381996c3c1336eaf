#pragma once
// Raw deflate decoding (no zlib header, no trailer) over stb_image's zlib
// decoder, for zip entries and the phone-optimised PNG variant. The input is
// untrusted: the output is bounded by the caller's size and by what the input
// can possibly expand to, and a stream counts only when it ends inside the
// input given.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/byte_buffer.h"

namespace ov {

// Zero bytes that must follow the stream in memory for inflateRawPadded: stb's
// decoder wants 16 bits in hand before every code, and raw deflate has no
// trailer to provide them.
constexpr size_t kInflatePadding = 8;

// The most bytes a deflate stream of `compressedLength` bytes can decode to.
// Deflate's densest code is a 258-byte match in 2 bits (1032 bytes per input
// byte); the constant covers the block headers and the final partial byte.
uint64_t maxInflatedSize(uint64_t compressedLength);

// Decodes the `length` bytes of raw deflate at `in`, which are followed by
// kInflatePadding zero bytes, into out[0, capacity). Returns the number of
// bytes decoded, or -1 when the stream is damaged, would decode to more than
// `capacity`, or does not end within its `length` bytes. `length` and
// `capacity` must fit the decoder's int. Thread-safe.
int64_t inflateRawPadded(const uint8_t* in, size_t length, uint8_t* out, size_t capacity);

// The same with the stream stored at the end of the room it decodes into: the
// `length` bytes at buffer + inputOffset, followed by kInflatePadding zero
// bytes, decode into buffer[0, capacity). The output may run over input the
// decoder has already read, so one buffer of the decoded size (plus a margin)
// holds both. Where the output overtakes input still unread (a stream that
// packs its start far better than its end), the result is garbage and the
// caller, who knows the checksum, decodes again with separate buffers.
int64_t inflateRawInPlace(uint8_t* buffer, size_t inputOffset, size_t length, size_t capacity);

// Decodes `length` bytes of raw deflate data at `data` into `out`.
// `expectedSize` is the size the caller knows the data to have (a zip entry's
// recorded size, a PNG's scanline bytes). The stream may decode to fewer bytes
// (the caller compares sizes), but a stream that would produce more than
// `expectedSize` is a decoding failure, never a bigger allocation; an expected
// size of 0 accepts only a stream that decodes to nothing. A stream that stops
// short of its end marker within `length` bytes is damaged.
// Returns true with `out` replaced by the decoded bytes; false with `out`
// unchanged on damaged data, or when `length` or `expectedSize` does not fit
// the decoder's int (2 GiB, less a few bytes for `length`). Thread-safe.
bool inflateRaw(const void* data, size_t length, std::vector<uint8_t>& out, size_t expectedSize);

}  // namespace ov
