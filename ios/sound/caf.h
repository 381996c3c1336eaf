#pragma once
// Decoding of uncompressed Core Audio Format files, as a pure function. The
// files come from the user's copy and the override folder: every size is
// checked against the file's length in 64-bit arithmetic.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ios/sound/pcm.h"

namespace ios::sound {

enum class CafStatus {
    Ok,
    NotCaf,        // shorter than 8 bytes or no "caff" signature
    NotLpcm,       // the description names a compressed format
    DamagedDesc,   // a "desc" chunk shorter than its 32 bytes
    DamagedData,   // a "data" chunk shorter than its 4-byte edit count
    NoSamples,     // no sample in any data chunk
};

struct CafInfo {
    bool described = false;     // a "desc" chunk was read
    double sampleRate = 0.0;
    uint32_t formatFlags = 0;
    uint32_t channels = 2;      // 2 until a description says otherwise
    uint32_t bitsPerChannel = 16;
    bool littleEndian = true;   // little-endian until a description says otherwise

    // True when the sound plays as recorded: 44100 Hz, 16-bit integer, 1 or 2 channels.
    bool playsAsRecorded() const;
};

// Decodes `size` bytes of a CAF file into `out` (mono doubled into left-right
// pairs; samples always taken as 16-bit in the declared byte order). A chunk
// size that is negative or runs past the end counts as the rest of the file.
CafStatus decodeCaf(const uint8_t* data, size_t size, Pcm& out, CafInfo& info);

// What decodeCaf would answer for the same bytes, without copying a sample:
// the chunk walk only, for checking a file before it is used.
CafStatus checkCaf(const uint8_t* data, size_t size, CafInfo& info);

}  // namespace ios::sound
