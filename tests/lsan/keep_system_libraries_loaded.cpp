// Leak checking in the test programs that open windows (sanitizer builds only;
// tests/CMakeLists.txt adds this file to them). The system's GL driver, the X
// libraries and libdbus, which SDL loads, keep a few allocations until the
// process ends; SDL_Quit unloads them, after which the leak checker can no
// longer tell whose they are. They are therefore kept loaded from the start,
// and the suppressions below name only those system libraries, so a leak in
// our own code is still reported. (One definition per program: add lines here
// rather than a second __lsan_default_suppressions.)
#if defined(__SANITIZE_ADDRESS__)
#define OV_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OV_LSAN 1
#endif
#endif

#if defined(OV_LSAN) && !defined(_WIN32)
#include <dlfcn.h>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libLLVM\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libXcursor\n"
           "leak:libXi\n"
           "leak:libXrandr\n"
           "leak:libxkbcommon\n"
           "leak:libdbus-1.so\n";
}

namespace {
struct KeepSystemLibrariesLoaded {
    KeepSystemLibrariesLoaded() {
        const char* libs[] = {"libEGL.so.1",      "libEGL_mesa.so.0", "libGLX_mesa.so.0",
                              "libGL.so.1",       "libOpenGL.so.0",
                              "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libLLVM-15.so.1",
                              "libX11.so.6",      "libX11-xcb.so.1",  "libxcb.so.1",       "libXext.so.6",
                              "libXcursor.so.1",  "libXi.so.6",       "libXfixes.so.3",    "libXrandr.so.2",
                              "libXss.so.1",      "libxkbcommon.so.0", "libdbus-1.so.3"};
        for (const char* lib : libs) dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    }
} keepSystemLibrariesLoaded;
}  // namespace
#endif
