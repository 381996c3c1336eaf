/* The one translation unit that compiles stb_image (and with it the zlib
 * decoder that inflate.cpp calls). Every other file includes the header only. */
#define STB_IMAGE_IMPLEMENTATION
/* File names handed to stbi_load are UTF-8 like every other path here. */
#define STBI_WINDOWS_UTF8

#include <stdlib.h>

/* stb_image sizes buffers from what a file claims before it has read the data
 * behind the claim: a PNG chunk header of a few bytes can ask for up to 2 GiB,
 * and a deflate stream inside a PNG grows its output buffer without end. No
 * single buffer may exceed 256 MiB, well above what a picture within the
 * loader's limits needs (4096 x 4096 pixels of a 16-bit PNG take 128 MiB).
 * A larger request fails as "outofmem". */
#define OV_STBI_MAX_ALLOCATION ((size_t)1 << 28)
static void* ov_stbi_malloc(size_t n) { return n <= OV_STBI_MAX_ALLOCATION ? malloc(n) : NULL; }
static void* ov_stbi_realloc(void* p, size_t n) { return n <= OV_STBI_MAX_ALLOCATION ? realloc(p, n) : NULL; }
#define STBI_MALLOC(sz) ov_stbi_malloc(sz)
#define STBI_REALLOC(p, newsz) ov_stbi_realloc(p, newsz)
#define STBI_FREE(p) free(p)

/* Only the PNG reader (with its zlib decoder) is compiled: every other
 * format would be one more parser of outside input that nothing here needs. */
#define STBI_ONLY_PNG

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

/* Raw deflate (no zlib header) through stb_image's decoder, telling where the
 * stream ended. `in` holds `length` bytes of the stream followed by
 * `padded - length` zero bytes, which stand in for the trailer raw deflate
 * lacks (the decoder wants 16 bits in hand before each code). Returns the
 * number of bytes written to `out` (at most `capacity`), or -1 when the stream
 * is damaged, needs more room, or ended only inside the padding: a cut-off
 * stream would otherwise decode the zero bytes as a garbage tail. */
int ov_inflate_raw(char* out, int capacity, const unsigned char* in, int length, int padded) {
    stbi__zbuf a;
    long long bitsUsed;
    char none = 0; /* the decoder wants a real pointer even for no room */
    a.zbuffer = (stbi_uc*)in;
    a.zbuffer_end = (stbi_uc*)in + padded;
    if (!stbi__do_zlib(&a, capacity > 0 ? out : &none, capacity, 0, 0)) return -1;
    bitsUsed = (long long)(a.zbuffer - (stbi_uc*)in) * 8 - a.num_bits;
    if (bitsUsed > (long long)length * 8) return -1;
    return (int)(a.zout - a.zout_start);
}

