#pragma once
// Picture loading for the game's textures and the launcher's UI images: PNG
// files of the user's copy (many in the phone-optimised "CgBI" variant) and
// anything else stb_image reads. Either way the result is 8-bit RGBA with
// premultiplied colour.
#include <cstdint>
#include <string>
#include <vector>

namespace ios {

struct ImageRGBA {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width x height x 4 bytes, rows top-down, RGBA
    bool premultiplied = false;   // set by every successful load
};

// Pictures larger than this are refused (logged): the files come from the
// user's copy and the override folder, so their headers are not trusted.
constexpr int kMaxImageSide = 8192;
constexpr int64_t kMaxImagePixels = int64_t(4096) * 4096;

// Decodes the file at `path` into `image`. A phone-optimised PNG (8-bit RGBA,
// not interlaced) is decoded here and keeps its stored premultiplied colour;
// everything else (and a phone-optimised file this decoder cannot handle, with
// its stored blue and red put back in order) goes through stb_image and is
// premultiplied with (c * a + 127) / 255.
// False, with `image` untouched, when the file cannot be read or decoded or
// the picture is larger than the limits above.
bool loadImage(const std::string& path, ImageRGBA& image);

// Same, from bytes in memory; `name` is only used in log lines.
bool decodeImage(const uint8_t* data, size_t size, const std::string& name, ImageRGBA& image);

}  // namespace ios
