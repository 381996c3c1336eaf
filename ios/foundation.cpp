/*
 * Maps the game's Foundation and UIKit calls onto SDL and the host. Three folder roots in globals
 * shape every resource and document path, and the override root is tried first for bundle
 * resources. Reads go through ov::readFile under the game-file size limit, and writes through
 * ov::writeFileAtomic. Logging, opening a URL and exiting each log a line and let the host's hooks
 * act before SDL or the C library.
 */
#include "ios/foundation.h"

#include <SDL3/SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/atomic_file.h"
#include "support/fileio.h"

namespace ios {

std::string g_assets;
std::string g_docs;
std::string g_override;

namespace {
bool (*g_openURLHook)(const char*) = nullptr;
void (*g_exitHook)(int) = nullptr;
}  // namespace

std::string asRoot(const std::string& dir) {
    // "data" becomes "data/"; an empty folder stays empty, so names are then used as they stand.
    if (dir.empty() || dir.back() == '/' || dir.back() == '\\') return dir;
    return dir + "/";
}

void setDocumentsDir(const std::string& dir) { g_docs = asRoot(dir); }
void setOverrideDir(const std::string& dir) { g_override = asRoot(dir); }
const std::string& documentsDir() { return g_docs; }

std::string assetPath(const std::string& name) {
    if (!g_override.empty()) {
        std::string candidate = g_override + name;
        // The override wins only for a file that exists there; any other name falls back to the
        // assets root.
        if (ov::fileExists(candidate)) return candidate;
    }
    return g_assets + name;
}

}  // namespace ios

std::string NSBundle_pathForResource(const char* name, const char* type) {
    return ios::assetPath(std::string(name) + "." + type);
}

std::string NSDocuments_path(const char* name) { return ios::g_docs + name; }

bool NSData_writeToFile(const std::string& path, const void* data, size_t length) {
    // The target is never removed before the replacement: on Windows a rename
    // cannot replace a file, and deleting first would lose the old save when
    // the second attempt fails too (or the program dies in between).
    std::string error;
    if (ov::writeFileAtomic(path, data, length, &error)) return true;
    NSLog("%s", error.c_str());
    return false;
}

void logTooLarge(const char* what, const std::string& path) {
    NSLog("%s: %s is larger than the %llu MiB a game file can be", what, path.c_str(),
          static_cast<unsigned long long>(ov::kMaxGameFileBytes >> 20));
}

bool NSData_readFile(const std::string& path, void* buffer, size_t size) {
    std::vector<uint8_t> bytes;
    bool tooLarge = false;
    if (!ov::readFile(path, bytes, ov::kMaxGameFileBytes, &tooLarge)) {
        if (tooLarge) logTooLarge("NSData", path);
        return false;
    }
    // A file shorter than size leaves the rest of the buffer untouched, and an empty file copies
    // nothing.
    size_t n = bytes.size() < size ? bytes.size() : size;
    if (n > 0) std::memcpy(buffer, bytes.data(), n);
    return true;
}

void NSLog(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts the text to 1023 characters plus the terminator, so a long line is logged
    // shortened, never overflowing.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    SDL_Log("orvanta: %s", text);
}

void ios_setOpenURLHook(bool (*hook)(const char*)) { ios::g_openURLHook = hook; }
void ios_setExitHook(void (*hook)(int)) { ios::g_exitHook = hook; }

bool UIApplication_openURL(const char* url) {
    // A null url is logged and handed on as the empty string.
    const char* text = url ? url : "";
    NSLog("openURL %s", text);
    if (ios::g_openURLHook && ios::g_openURLHook(text)) return true;
    return SDL_OpenURL(text);
}

void ios_exit(int status) {
    NSLog("exit(%d)", status);
    if (ios::g_exitHook) ios::g_exitHook(status);
    // The process exits even when the hook returns.
    std::exit(status);
}

CGRect EAGLView_layerBounds(EAGLView*) { return CGRect{{0.0f, 0.0f}, {320.0f, 480.0f}}; }
