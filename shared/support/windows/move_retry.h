#pragma once
// MoveFileExW with a short retry: virus scanners and indexers hold freshly
// written files for a moment, so a sharing violation is not yet a failure.
#include <string>

#include <windows.h>

namespace ov::win {

// True when the move succeeded; else GetLastError() tells why.
bool moveRetrying(const std::wstring& from, const std::wstring& to, DWORD flags);

}  // namespace ov::win
