/* The one compiled copy of stb_truetype, for the launcher's fonts. */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
