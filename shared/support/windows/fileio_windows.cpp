// Windows: a UTF-8 path becomes UTF-16 only here, at the system call, so every
// Unicode path works regardless of the ANSI code page.
#include "support/fileio.h"

#include "wide.h"

#include <cstdio>

namespace ov {

std::FILE* fopenU8(const std::string& path, const char* mode) {
    if (path.empty() || !mode) return nullptr;
    std::wstring wpath;
    if (!win::widen(path, wpath)) return nullptr;
    std::wstring wmode;
    for (const char* m = mode; *m; ++m) wmode.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*m)));
    return _wfopen(wpath.c_str(), wmode.c_str());
}

std::filesystem::path fsPath(const std::string& utf8) {
    std::wstring w;
    // Invalid UTF-8 (or a NUL) gives an empty path, which every query answers as missing.
    if (!win::widen(utf8, w)) return {};
    return std::filesystem::path(w);
}

std::string fromFsPath(const std::filesystem::path& p) {
    return win::narrow(p.native());
}

}  // namespace ov
