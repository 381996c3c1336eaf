// The launcher's window icon, decoded from the PNG built into the program.
#include "support/icon.h"

#include <SDL3/SDL_surface.h>
#include <SDL3/SDL_video.h>
#include <stb_image.h>

namespace ov {

void setWindowIcon(SDL_Window* window) {
    if (!window) return;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(kIconPng, static_cast<int>(kIconPngSize), &w, &h,
                                            &channels, 4);
    if (!pixels) return;
    // Bytes R, G, B, A in memory: ABGR8888 on little-endian machines (RGBA32).
    SDL_Surface* surface = SDL_CreateSurfaceFrom(w, h, SDL_PIXELFORMAT_RGBA32, pixels, w * 4);
    if (surface) {
        SDL_SetWindowIcon(window, surface);
        SDL_DestroySurface(surface);
    }
    stbi_image_free(pixels);
}

}  // namespace ov
