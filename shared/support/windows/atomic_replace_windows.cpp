// Windows: MoveFileExW with REPLACE_EXISTING replaces the target in one step;
// WRITE_THROUGH returns only when the move is on disk. Virus scanners and
// indexers hold freshly written files for a moment, so a sharing violation
// gets a short retry before it counts as a failure.
#include "support/atomic_file.h"
#include "support/atomic_file_os.h"

#include "move_retry.h"
#include "retry_pause.h"
#include "wide.h"

#include <cstdio>
#include <io.h>
#include <windows.h>

namespace ov {

namespace atomic_detail {
bool flushToDisk(std::FILE* f) {
    int fd = _fileno(f);
    if (fd < 0) return false;
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE) return false;
    return FlushFileBuffers(h) != 0;
}
}  // namespace atomic_detail

namespace win {

bool moveRetrying(const std::wstring& from, const std::wstring& to, DWORD flags) {
    // Up to a second, in short steps: a reader that opens the file again and
    // again (the game's own loaders, a scanner) leaves only short gaps.
    constexpr int kAttempts = 40;
    constexpr DWORD kPauseMs = 25;
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), flags)) return true;
        const DWORD err = GetLastError();
        const bool transient = err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION ||
                               err == ERROR_ACCESS_DENIED;
        if (!transient || attempt + 1 >= kAttempts) return false;
        // A folder in the target's place is not going to go away.
        const DWORD attrs = GetFileAttributesW(to.c_str());
        if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY)) {
            SetLastError(err);
            return false;
        }
        pauseBeforeRetry(kPauseMs);
    }
}

}  // namespace win

bool systemReplaceFile(const std::string& from, const std::string& to) {
    std::wstring wfrom, wto;
    if (from.empty() || to.empty() || !win::widen(from, wfrom) || !win::widen(to, wto)) return false;
    return win::moveRetrying(wfrom, wto, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

}  // namespace ov
