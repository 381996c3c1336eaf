// POSIX paths are byte strings: UTF-8 passes straight to the system.
#include "support/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::FILE* fopenRegularRead(const std::string& path) {
    if (path.empty() || holdsNul(path)) return nullptr;
    // Non-blocking, so that a pipe does not wait for a writer before fstat
    // can tell what it is; a regular file reads the same either way.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int why = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = why;
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* f = fdopen(fd, "rb");
    if (!f) ::close(fd);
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
