// A private copy of stb_image_write for the tests' pictures and screenshots.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "png_write.h"
#include "support/fileio.h"
#include "testkit.h"

namespace uipictures {

bool writePng(const std::string& path, const oui::Image& img) {
    const size_t slash = path.find_last_of('/');
    // A path without a slash makes no folder.
    if (slash != std::string::npos) ov::makeDirs(path.substr(0, slash));
    int len = 0;
    // Rows are packed at img.w * 4 bytes with four channels, so pixels must hold w * h * 4 bytes.
    unsigned char* png = stbi_write_png_to_mem(img.pixels.data(), img.w * 4, img.w, img.h, 4, &len);
    if (!png) return false;
    // The bytes are copied out so stb's buffer can be released through its own free macro.
    std::vector<uint8_t> bytes(png, png + len);
    STBIW_FREE(png);
    ovtest::writeBytes(path, bytes);
    return true;
}

std::string picturesDir() { return ovtest::buildDir() + "test-pictures/"; }

}  // namespace uipictures
