#pragma once
// The launcher's window icon, a PNG built into the program.
#include <cstddef>
#include <cstdint>

struct SDL_Surface;
struct SDL_Window;

namespace ov {

// The embedded 256 x 256 RGBA PNG.
extern const uint8_t kIconPng[];
extern const size_t kIconPngSize;

// The embedded picture decoded into a surface of its own (RGBA32), or null
// when it cannot be decoded. The caller destroys it.
SDL_Surface* iconSurface();

// Sets the window's icon; true when it was set. Does nothing for a null window
// or when the picture cannot be decoded (the window keeps the system's
// default icon).
bool setWindowIcon(SDL_Window* window);

}  // namespace ov
