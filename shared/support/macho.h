#pragma once
// The data segment of the game's iPhone executable: the numeric tables the game
// reads (timings, points, geometry, colours) and the bytes the import digests to
// recognise the executable. The file is a 32-bit ARM Mach-O image, thin or
// universal ("fat"); only the header, the fat architecture table and the
// segment load commands are examined, so an App Store-encrypted executable
// (whose encryption covers the code, not this segment) works as well.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ov {

// The span copied: 39200 bytes at the segment's start, which the game addresses
// as 0x18000 onwards.
constexpr uint32_t kDataSegmentAddress = 0x18000;
constexpr size_t kDataSegmentSize = 39200;

// `file` is the whole executable. Picks an ARM slice (ARMv6 first, then any
// ARM subtype; a thin ARM image is its own slice), finds its first segment named
// exactly "__DATA", and requires that segment to start at kDataSegmentAddress and
// to hold at least kDataSegmentSize bytes inside the slice. True with `out`
// replaced by those kDataSegmentSize bytes; false with `out` unchanged otherwise.
// Reads nothing from disk, logs nothing, keeps no state; every offset and count
// in the file is checked against its length.
bool extractDataSegment(const std::vector<uint8_t>& file, std::vector<uint8_t>& out);

}  // namespace ov
