#pragma once
// Moving a file to a name only while that name is free, in one step. Two
// programs that keep a copy under the same new name at once must not both
// succeed: the second would put its file over the first one's.
#include <string>

namespace ov {

// Moves `from` to `to` unless an entry named `to` exists (renameat2 with
// RENAME_NOREPLACE, else link and unlink, on POSIX; MoveFileExW without
// REPLACE_EXISTING on Windows). "" on success, else the system's reason;
// `taken` (may be null) tells that the name was in use, so another name may do.
std::string moveWithoutReplacing(const std::string& from, const std::string& to, bool* taken);

}  // namespace ov
