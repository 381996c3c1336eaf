// Windows: a UTF-8 path becomes UTF-16 only here, at the system call, so every
// Unicode path works regardless of the ANSI code page.
#include "support/fileio.h"

#include "retry_pause.h"
#include "wide.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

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

std::FILE* fopenRegularRead(const std::string& path) {
    if (path.empty()) return nullptr;
    std::wstring wpath;
    if (!win::widen(path, wpath)) return nullptr;
    // Scanners and indexers hold a fresh file for a moment: a sharing
    // violation gets the same short retry as the atomic replace.
    constexpr int kAttempts = 10;
    constexpr DWORD kPauseMs = 50;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0;; ++attempt) {
        // The sharing of the C library's own open: a writer that replaces
        // the file meets a sharing violation, which its retry waits out,
        // rather than a half-deleted file.
        h = CreateFileW(wpath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) break;
        const DWORD err = GetLastError();
        const bool transient = err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION;
        if (!transient || attempt + 1 >= kAttempts) return nullptr;
        win::pauseBeforeRetry(kPauseMs);
    }
    // Only a file on disk: a pipe, a console or a device never ends.
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(h);
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        return nullptr;
    }
    std::FILE* f = _fdopen(fd, "rb");
    if (!f) _close(fd);
    return f;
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
