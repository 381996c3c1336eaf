// Leak checking in this test program (sanitizer builds only). The icon test
// opens a real X window: SDL loads the X libraries and libdbus, which keep a
// few allocations until the process ends, and unloads them again at its
// quit, after which the leak checker can no longer tell whose they are. They
// are kept loaded from the start, and the suppressions name only those system
// libraries, so a leak in our own code is still reported.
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
    return "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libXcursor\n"
           "leak:libXi\n"
           "leak:libXrandr\n"
           "leak:libxkbcommon\n"
           "leak:libdbus-1.so\n";
}

namespace {
struct KeepWindowLibrariesLoaded {
    KeepWindowLibrariesLoaded() {
        const char* libs[] = {"libX11.so.6",      "libX11-xcb.so.1", "libxcb.so.1",       "libXext.so.6",
                              "libXcursor.so.1",  "libXi.so.6",      "libXfixes.so.3",    "libXrandr.so.2",
                              "libXss.so.1",      "libxkbcommon.so.0", "libdbus-1.so.3"};
        for (const char* lib : libs) dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    }
} keepWindowLibrariesLoaded;
}  // namespace
#endif
