#include <climits>
#include <cstring>

#include <stb_image.h>

#include "ios/foundation.h"
#include "ios/image.h"
#include "ios/png_cgbi.h"
#include "support/fileio.h"
#include "support/inflate.h"

namespace ios {

namespace {

bool tooLarge(int64_t width, int64_t height) {
    return width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels;
}

void refuseTooLarge(const std::string& name, int64_t width, int64_t height) {
    // Both limits are named: a picture within the side limit can still exceed the total.
    NSLog("image: %s is %lld x %lld pixels, more than the %d a side or %lld in all that are accepted",
          name.c_str(), static_cast<long long>(width), static_cast<long long>(height), kMaxImageSide,
          static_cast<long long>(kMaxImagePixels));
}

// The phone-optimised variant: raw deflate, BGRA, colour already premultiplied.
// The stream must end inside the image data: a cut-off one would otherwise
// decode the decoder's padding as a garbage tail.
// False when this decoder does not handle the file (stb_image gets it then).
bool decodePhonePng(const png::ChunkScan& scan, ImageRGBA& image) {
    if (!scan.cgbi || scan.bitDepth != 8) return false;
    if (scan.colorType != 6 || scan.interlace != 0 || scan.width == 0 || scan.height == 0) return false;
    const uint64_t need = png::filteredSize(scan.width, scan.height);
    std::vector<uint8_t> raw;
    // Some encoders leave bytes after the last row. They cannot fit a buffer of
    // the exact size, so such a stream gets a second try with room for as much
    // again; handing it to stb_image instead would premultiply the stored,
    // already premultiplied colour a second time. (The size limits keep twice
    // the picture well inside the decoder's int.)
    const auto inflated = [&](uint64_t room) {
        return ov::inflateRaw(scan.idat.data(), scan.idat.size(), raw, static_cast<size_t>(room));
    };
    if (!(inflated(need) || inflated(2 * need)) || raw.size() < need) return false;
    std::vector<uint8_t> pixels;
    png::unfilterRGBA(raw.data(), scan.width, scan.height, pixels);
    png::swapBlueRed(pixels);
    image.width = static_cast<int>(scan.width);
    image.height = static_cast<int>(scan.height);
    image.pixels = std::move(pixels);
    image.premultiplied = true;
    return true;
}

// `phoneOrder`: the file carries "CgBI", which stb_image decodes too but hands
// back in the stored blue-green-red order.
bool decodeWithStb(const uint8_t* data, size_t size, const std::string& name, bool phoneOrder,
                   ImageRGBA& image) {
    if (size == 0 || size > static_cast<size_t>(INT_MAX)) return false;
    const int length = static_cast<int>(size);
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) return false;
    if (tooLarge(w, h)) {
        refuseTooLarge(name, w, h);
        return false;
    }
    stbi_uc* decoded = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!decoded) return false;
    if (w <= 0 || h <= 0 || tooLarge(w, h)) {
        stbi_image_free(decoded);
        return false;
    }
    std::vector<uint8_t> pixels(decoded, decoded + size_t(w) * size_t(h) * 4);
    stbi_image_free(decoded);
    // A phone-optimised file stores its colour premultiplied already, in
    // every pixel format; only the others are premultiplied here.
    if (phoneOrder) png::swapBlueRed(pixels);
    else png::premultiply(pixels);
    image.width = w;
    image.height = h;
    image.pixels = std::move(pixels);
    image.premultiplied = true;
    return true;
}

}  // namespace

bool decodeImage(const uint8_t* data, size_t size, const std::string& name, ImageRGBA& image) {
    bool phoneOrder = false;
    if (size > 19 && png::hasSignature(data, size)) {
        png::ChunkScan scan;
        const bool whole = png::scanChunks(data, size, scan);
        // Checked here for every PNG: stb_image rejects some oversized headers
        // without saying why, and the phone path must not allocate for them.
        if (scan.header && tooLarge(scan.width, scan.height)) {
            refuseTooLarge(name, scan.width, scan.height);
            return false;
        }
        if (whole && decodePhonePng(scan, image)) return true;
        phoneOrder = scan.cgbi;
    }
    return decodeWithStb(data, size, name, phoneOrder, image);
}

bool loadImage(const std::string& path, ImageRGBA& image) {
    std::vector<uint8_t> bytes;
    bool large = false;
    if (!ov::readFile(path, bytes, ov::kMaxGameFileBytes, &large)) {
        if (large) logTooLarge("image", path);
        return false;
    }
    return decodeImage(bytes.data(), bytes.size(), path, image);
}

}  // namespace ios
