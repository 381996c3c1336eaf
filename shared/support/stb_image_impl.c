/* The one translation unit that compiles stb_image (and with it the zlib
 * decoder that inflate.cpp calls). Every other file includes the header only. */
#define STB_IMAGE_IMPLEMENTATION
/* File names handed to stbi_load are UTF-8 like every other path here. */
#define STBI_WINDOWS_UTF8

#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wtype-limits"
#endif

#include <stb_image.h>

#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic pop
#endif
