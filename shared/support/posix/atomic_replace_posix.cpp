// POSIX: rename() replaces the target in one step; fsync of the file before and
// of its folder after make both the content and the new name durable.
#include "support/atomic_file.h"
#include "support/atomic_file_os.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace ov {

namespace atomic_detail {
bool flushToDisk(std::FILE* f) {
    int fd = fileno(f);
    if (fd < 0) return false;
    while (fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

void syncFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Some file systems refuse fsync on a folder; the rename has happened either way.
    (void)fsync(fd);
    close(fd);
}
}  // namespace atomic_detail

bool systemReplaceFile(const std::string& from, const std::string& to) {
    // A NUL would cut either path short and move or replace another file.
    if (from.empty() || to.empty() || from.find('\0') != std::string::npos ||
        to.find('\0') != std::string::npos)
        return false;
    if (std::rename(from.c_str(), to.c_str()) != 0) return false;
    atomic_detail::syncFolderOf(to);
    return true;
}

}  // namespace ov
