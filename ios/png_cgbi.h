#pragma once
// The pieces of the phone-optimised PNG decoder, as pure functions.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ios::png {

// What a walk over a PNG's chunks found.
struct ChunkScan {
    bool cgbi = false;        // a "CgBI" chunk was seen
    bool header = false;      // an "IHDR" chunk with at least 13 bytes was seen
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t bitDepth = 0;
    uint8_t colorType = 0;
    uint8_t interlace = 0;
    std::vector<uint8_t> idat;  // every non-empty IDAT's data, in file order
};

// True for the 8-byte PNG signature at the start of `data`.
bool hasSignature(const uint8_t* data, size_t size);

// Walks the chunks after the signature until "IEND" or fewer than 12 bytes
// remain. False when a chunk's data would run past the end of the file.
bool scanChunks(const uint8_t* data, size_t size, ChunkScan& out);

// The number of inflated bytes an RGBA8 picture of this size needs:
// height x (width x 4 + 1), in 64 bits.
uint64_t filteredSize(uint32_t width, uint32_t height);

// Reverses the PNG row filters (0 None, 1 Sub, 2 Up, 3 Average, 4 Paeth; any
// other value counts as None) for 4 bytes per pixel. `raw` holds at least
// filteredSize(width, height) bytes; `pixels` receives width x height x 4.
void unfilterRGBA(const uint8_t* raw, uint32_t width, uint32_t height, std::vector<uint8_t>& pixels);

// Swaps blue and red in every 4-byte pixel.
void swapBlueRed(std::vector<uint8_t>& pixels);

// Premultiplies r, g and b by alpha: (c * a + 127) / 255.
void premultiply(std::vector<uint8_t>& pixels);

}  // namespace ios::png
