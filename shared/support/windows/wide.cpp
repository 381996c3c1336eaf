#include "wide.h"

#include <windows.h>

namespace ov::win {

bool widen(const std::string& utf8, std::wstring& out) {
    out.clear();
    if (utf8.empty()) return true;
    if (utf8.size() > 0x7fffffff) return false;
    // Every wide file-system call reads up to the first NUL, so a path holding
    // one would name a shorter path (a parent folder, another file).
    if (utf8.find('\0') != std::string::npos) return false;
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0) return false;
    out.resize(static_cast<size_t>(n));
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                            static_cast<int>(utf8.size()), out.data(), n) != n) {
        out.clear();
        return false;
    }
    return true;
}

std::string narrow(const std::wstring& utf16) {
    if (utf16.empty() || utf16.size() > 0x7fffffff) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()),
                                nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

}  // namespace ov::win
