/* The one translation unit that compiles stb_image (and with it the zlib
 * decoder that inflate.cpp calls). Every other file includes the header only. */
#define STB_IMAGE_IMPLEMENTATION
/* File names handed to stbi_load are UTF-8 like every other path here. */
#define STBI_WINDOWS_UTF8

#include <stdlib.h>

/* stb_image sizes buffers from what a file claims before it has read the data
 * behind the claim: a PNG chunk header of a few bytes can ask for up to 2 GiB,
 * and a deflate stream inside a PNG grows its output buffer without end. No
 * single buffer may exceed 256 MiB: the most a picture within the loader's
 * limits needs (4096 x 4096 pixels as four floats from an HDR file; a 16-bit
 * PNG of that size needs half). A larger request fails as "outofmem". */
#define OV_STBI_MAX_ALLOCATION ((size_t)1 << 28)
static void* ov_stbi_malloc(size_t n) { return n <= OV_STBI_MAX_ALLOCATION ? malloc(n) : NULL; }
static void* ov_stbi_realloc(void* p, size_t n) { return n <= OV_STBI_MAX_ALLOCATION ? realloc(p, n) : NULL; }
#define STBI_MALLOC(sz) ov_stbi_malloc(sz)
#define STBI_REALLOC(p, newsz) ov_stbi_realloc(p, newsz)
#define STBI_FREE(p) free(p)

/* This version's PNM reader converts 16-bit samples to the requested channel
 * count as if they were 8-bit and then reads past that buffer. Nothing the
 * programs load is a PNM file, so the format is left out. */
#define STBI_NO_PNM

/* This version's JPEG reader trusts the code counts of a Huffman table and
 * writes past its 257-entry size list when they add up to more than 256. The
 * game's pictures are PNG files, so the format is left out: a JPEG picture
 * (say, one renamed to .png in the override folder) does not load. */
#define STBI_NO_JPEG

#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wtype-limits"
#endif

/* When the first image-data chunk of a PNG is empty, the reader adds 0 to a
 * null pointer and copies 0 bytes to it: undefined behaviour on paper that
 * the sanitizer builds stop on, harmless in practice. Only those two checks
 * are exempted, and only for stb_image's code. */
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow", "nonnull-attribute"))), \
                             apply_to = function)
#endif

#include <stb_image.h>

#if defined(__clang__)
#pragma clang attribute pop
#endif

#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic pop
#endif
