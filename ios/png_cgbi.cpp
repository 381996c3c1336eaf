/*
 * These are the decoding steps for the phone-variant PNG, each a function with no shared state.
 * scanChunks reads the header fields and joins the IDAT data. The caller inflates that data to
 * filteredSize(width, height) bytes. unfilterRGBA then rebuilds the rows, and swapBlueRed and
 * premultiply adjust the finished pixels in place.
 */
#include "ios/png_cgbi.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "support/byte_order.h"

namespace ios::png {

using ov::be32;

namespace {

// Returns whichever of left, above and upper-left lies nearest a + b - c, preferring a and then b
// on ties. For example, a=10, b=20, c=15 gives p=15, and pc=0 wins, so 15 is returned.
uint8_t paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    if (pb <= pc) return uint8_t(b);
    return uint8_t(c);
}

}  // namespace

bool hasSignature(const uint8_t* data, size_t size) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= 8 && std::memcmp(data, sig, 8) == 0;
}

bool scanChunks(const uint8_t* data, size_t size, ChunkScan& out) {
    size_t pos = 8;
    // pos starts at 8, so the unsigned subtraction needs size >= 8, as hasSignature guarantees.
    // Later on, pos never passes size, because of the check at the end of the loop.
    while (size - pos >= 12) {
        uint64_t length = be32(data + pos);
        const uint8_t* type = data + pos + 4;
        const uint8_t* body = data + pos + 8;
        // The data must lie inside the file; the CRC after it may be cut off.
        if (length > size - pos - 8) return false;
        if (std::memcmp(type, "CgBI", 4) == 0) {
            out.cgbi = true;
        } else if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
            out.header = true;
            out.width = be32(body);
            out.height = be32(body + 4);
            out.bitDepth = body[8];
            out.colorType = body[9];
            out.interlace = body[12];
        } else if (std::memcmp(type, "IDAT", 4) == 0 && length > 0) {
            out.idat.insert(out.idat.end(), body, body + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        // The check above already keeps length <= size - pos - 8, so this only fires when the
        // 4-byte CRC is cut off. Stopping here keeps pos from moving past the end.
        if (length + 12 > size - pos) break;  // no room left for another chunk
        pos += size_t(length) + 12;
    }
    return true;
}

uint64_t filteredSize(uint32_t width, uint32_t height) {
    // A 32-bit product would overflow: width 0xFFFFFFFF times 4 alone needs 34 bits.
    return uint64_t(height) * (uint64_t(width) * 4 + 1);
}

void unfilterRGBA(const uint8_t* raw, uint32_t width, uint32_t height, std::vector<uint8_t>& pixels) {
    const size_t stride = size_t(width) * 4;
    // Rows are written in order, so up can read the row finished just before.
    pixels.assign(stride * height, 0);
    // The row above the first one counts as all zeros, as the filters require.
    const std::vector<uint8_t> zeros(stride, 0);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* in = raw + size_t(y) * (stride + 1);
        const uint8_t filter = in[0];
        ++in;
        uint8_t* row = pixels.data() + size_t(y) * stride;
        const uint8_t* up = y ? row - stride : zeros.data();
        for (size_t i = 0; i < stride; ++i) {
            // A 4-byte step back is the same channel of the previous pixel. Bytes before the first
            // pixel count as 0.
            int left = i >= 4 ? row[i - 4] : 0;
            int above = up[i];
            int upLeft = i >= 4 ? up[i - 4] : 0;
            int predictor = 0;
            switch (filter) {
            case 1: predictor = left; break;
            case 2: predictor = above; break;
            // Integer division floors the average: left 3 and above 4 give 3.
            case 3: predictor = (left + above) / 2; break;
            case 4: predictor = paeth(left, above, upLeft); break;
            default: break;
            }
            // The sum wraps modulo 256, as PNG filter arithmetic requires.
            row[i] = uint8_t(in[i] + predictor);
        }
    }
}

void swapBlueRed(std::vector<uint8_t>& pixels) {
    // A trailing group of fewer than 4 bytes is left untouched.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]);
}

void premultiply(std::vector<uint8_t>& pixels) {
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        unsigned a = pixels[i + 3];
        // The +127 rounds the result. For example, c=200 and a=128 give (25600+127)/255 = 100. The
        // largest product, 255*255+127, fits easily in unsigned.
        for (int c = 0; c < 3; ++c) pixels[i + c] = uint8_t((pixels[i + c] * a + 127) / 255);
    }
}

}  // namespace ios::png
