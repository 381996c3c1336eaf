#pragma once
// The pieces of a screenshot that need no GL, for tests.
#include <string>
#include <vector>

#include "platform/orient.h"

namespace plat::detail {

// `src` is W x H RGBA with OpenGL's bottom-up rows. `out` becomes top-down,
// (W / f) x (H / f), each pixel the rounded-down mean of an f x f block, alpha 255.
void downscaleFlip(const std::vector<unsigned char>& src, int W, int H, int f,
                   std::vector<unsigned char>& out, int& w, int& h);

// `portrait` is the top-down w x h picture of the phone in device orientation;
// `out` becomes that picture turned as the window shows it in orientation `o`:
// h x w in both landscape orientations, a copy in portrait.
void turnToScreen(const std::vector<unsigned char>& portrait, int w, int h, Orient o,
                  std::vector<unsigned char>& out, int& ow, int& oh);

// Encodes w x h RGBA as PNG and writes it to `path`. True only when every
// byte reached the file; a file that could not be written whole is removed.
// Each failure is logged with "platform: " and described in `error`.
bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, int w, int h,
              std::string* error);

}  // namespace plat::detail
