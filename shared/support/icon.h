#pragma once
// The launcher's window icon, a PNG built into the program.
#include <cstddef>
#include <cstdint>

struct SDL_Window;

namespace ov {

// The embedded 256 x 256 RGBA PNG.
extern const uint8_t kIconPng[];
extern const size_t kIconPngSize;

// Sets the window's icon; does nothing for a null window or when the picture
// cannot be decoded (the window keeps the system's default icon).
void setWindowIcon(SDL_Window* window);

}  // namespace ov
