// POSIX: renameat2's RENAME_NOREPLACE refuses an existing target in the same
// step as the move. File systems without it (and systems without the call)
// get a hard link, which refuses an existing name too, and the old name's
// removal; the file is under one name or both at every moment, never lost.
#include "support/move_no_replace.h"
#include "support/atomic_file_os.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ov {

namespace {

bool badPath(const std::string& p) { return p.empty() || p.find('\0') != std::string::npos; }

std::string failed(int err, bool* taken) {
    if (taken) *taken = err == EEXIST || err == ENOTEMPTY;
    return std::strerror(err);
}

}  // namespace

std::string moveWithoutReplacing(const std::string& from, const std::string& to, bool* taken) {
    if (taken) *taken = false;
    if (badPath(from) || badPath(to)) return std::strerror(EINVAL);
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        atomic_detail::syncFolderOf(to);
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return failed(errno, taken);
#endif
    if (link(from.c_str(), to.c_str()) != 0) return failed(errno, taken);
    if (unlink(from.c_str()) != 0) {
        const int err = errno;
        (void)unlink(to.c_str());  // the file stays where it was, under its own name
        return failed(err, nullptr);
    }
    atomic_detail::syncFolderOf(to);
    return {};
}

}  // namespace ov
