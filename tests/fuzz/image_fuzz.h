#pragma once
// Picture files as the game and the launcher load them: the phone-optimised
// PNG decoder (chunk walk, raw inflate, row filters) and stb_image behind it.
#include <cstdint>
#include <string>

#include "ios/image.h"

namespace ovfuzz {

inline const char* imageOne(const uint8_t* data, size_t size) {
    ios::ImageRGBA image;
    image.width = -7;
    if (!ios::decodeImage(data, size, "fuzz.png", image))
        return image.width == -7 && image.pixels.empty() ? nullptr : "failed decode changed the image";
    if (image.width <= 0 || image.height <= 0) return "decoded an empty picture";
    if (image.width > ios::kMaxImageSide || image.height > ios::kMaxImageSide ||
        int64_t(image.width) * image.height > ios::kMaxImagePixels)
        return "decoded a picture above the limits";
    if (image.pixels.size() != size_t(image.width) * size_t(image.height) * 4)
        return "pixel buffer of the wrong size";
    if (!image.premultiplied) return "decoded without the premultiplied flag";
    return nullptr;
}

}  // namespace ovfuzz
