// Windows: MoveFileExW without REPLACE_EXISTING fails on an existing target
// in the same step as the move; WRITE_THROUGH returns only when it is on disk.
#include "support/move_no_replace.h"

#include <system_error>

#include "move_retry.h"
#include "wide.h"

namespace ov {

std::string moveWithoutReplacing(const std::string& from, const std::string& to, bool* taken) {
    if (taken) *taken = false;
    std::wstring wfrom, wto;
    if (from.empty() || to.empty() || !win::widen(from, wfrom) || !win::widen(to, wto))
        return "The file name is not valid.";
    if (win::moveRetrying(wfrom, wto, MOVEFILE_WRITE_THROUGH)) return {};
    const DWORD err = GetLastError();
    if (taken) *taken = err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS;
    return std::system_category().message(static_cast<int>(err));
}

}  // namespace ov
