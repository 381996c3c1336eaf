#pragma once
// UTF-8 <-> UTF-16 for the Windows file-system calls.
#include <string>

namespace ov::win {

// False for text that is not valid UTF-8 or holds a NUL (`out` is then empty).
bool widen(const std::string& utf8, std::wstring& out);

// Unpaired surrogates become U+FFFD.
std::string narrow(const std::wstring& utf16);

}  // namespace ov::win
