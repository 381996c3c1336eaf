#pragma once
// The Foundation and UIKit services the game code calls by plain function
// names: bundle resources (with an override folder), the documents folder,
// whole-file reads and writes, logging, URL opening and exit through hooks of
// the host, and the fixed view bounds. Main thread only.
#include <cstddef>
#include <string>

#include "ios/cg_types.h"

namespace ios {

// Roots of the assets, documents and override folders (UTF-8). Empty at start;
// a non-empty root always ends in '/' or '\'.
extern std::string g_assets;
extern std::string g_docs;
extern std::string g_override;

// A folder as a root: "/" appended unless it is empty or already ends in '/' or '\'.
std::string asRoot(const std::string& dir);

// Set the documents and override roots (an empty override root means no override).
// The assets root is set by setAssetsDir (data_window.h), which also loads the
// executable's data.
void setDocumentsDir(const std::string& dir);
void setOverrideDir(const std::string& dir);
const std::string& documentsDir();

// The override root + name when that file exists there, otherwise the assets
// root + name (whether or not it exists: the loader that opens it reports it).
std::string assetPath(const std::string& name);

}  // namespace ios

// ios::assetPath(name + "." + type). Both arguments must be non-null.
std::string NSBundle_pathForResource(const char* name, const char* type);

// The documents root + name.
std::string NSDocuments_path(const char* name);

// Replaces the file at `path` with `length` bytes through a temporary file
// beside it, so that a crash or a failed write leaves the previous content in
// place. True on success.
bool NSData_writeToFile(const std::string& path, const void* data, size_t length);

// Reads the whole file and copies its first min(size, file length) bytes into
// `buffer` (the rest of the buffer keeps its content). False, with nothing
// copied, when the file cannot be read. A short file counts as success.
bool NSData_readFile(const std::string& path, void* buffer, size_t size);

// printf-style; the text (cut to 1023 characters) is logged as "orvanta: <text>".
void NSLog(const char* format, ...)
#if defined(__GNUC__) || defined(__clang__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Logs "<what>: <path> is larger than the 40 MiB a game file can be" for a
// game, override or document file refused unread.
void logTooLarge(const char* what, const std::string& path);

// The host's URL hook: when installed and it returns true, openURL opens nothing.
void ios_setOpenURLHook(bool (*hook)(const char* url));
// Called by ios_exit before the process ends.
void ios_setExitHook(void (*hook)(int status));

// Logs "openURL <url>"; asks the hook first, else opens the URL with SDL.
bool UIApplication_openURL(const char* url);

// Logs "exit(<status>)", calls the exit hook and ends the process.
[[noreturn]] void ios_exit(int status);

class EAGLView;
// The phone's portrait screen, (0, 0, 320, 480), whatever the view.
CGRect EAGLView_layerBounds(EAGLView* view);
