// The launcher's window icon, decoded from the PNG built into the program.
#include "support/icon.h"

#include <cstring>

#include <SDL3/SDL_surface.h>
#include <SDL3/SDL_video.h>
#include <stb_image.h>

namespace ov {

SDL_Surface* iconSurface() {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(kIconPng, static_cast<int>(kIconPngSize), &w, &h, &channels, 4);
    if (!pixels) return nullptr;
    // Bytes R, G, B, A in memory: ABGR8888 on little-endian machines (RGBA32).
    SDL_Surface* surface = SDL_CreateSurface(w, h, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                        pixels + static_cast<size_t>(y) * w * 4, static_cast<size_t>(w) * 4);
    }
    stbi_image_free(pixels);
    return surface;
}

bool setWindowIcon(SDL_Window* window) {
    if (!window) return false;
    SDL_Surface* surface = iconSurface();
    if (!surface) return false;
    const bool set = SDL_SetWindowIcon(window, surface);
    SDL_DestroySurface(surface);
    return set;
}

}  // namespace ov
