// POSIX paths are byte strings: UTF-8 passes straight to the system.
#include "support/fileio.h"

#include <sys/stat.h>

#include <cerrno>

namespace ov {

namespace {
// The system reads a path up to its first NUL, so "folder\0x.old" would name
// "folder" itself. Such text comes only from damaged or hostile input (a JSON
// "\u0000", a name inside an archive) and names nothing.
bool holdsNul(const std::string& path) { return path.find('\0') != std::string::npos; }
}  // namespace

std::FILE* fopenU8(const std::string& path, const char* mode) {
    if (path.empty() || !mode || holdsNul(path)) return nullptr;
    std::FILE* f = std::fopen(path.c_str(), mode);
    // glibc opens a folder for reading and fails only at the first read, so a
    // folder would be "a file that cannot be read" here and "no file" on
    // Windows. Refuse it at the open, as Windows does.
    struct stat st;
    if (f && fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(f);
        errno = EISDIR;
        return nullptr;
    }
    return f;
}

std::filesystem::path fsPath(const std::string& utf8) {
    // An empty path, which every query answers as missing.
    if (holdsNul(utf8)) return {};
    return std::filesystem::path(utf8);
}

std::string fromFsPath(const std::filesystem::path& p) {
    return p.string();
}

}  // namespace ov
