// Moving a file that could not be read out of the way of the write that replaces it.
#include "support/move_aside.h"

#include <filesystem>
#include <system_error>

#include "support/fileio.h"

namespace ov {

std::string moveAsideUnread(const std::string& file) {
    const std::filesystem::path from = fsPath(file);
    const std::string stem = fromFsPath(from.stem()), ext = fromFsPath(from.extension());
    for (int n = 1; n <= 999; ++n) {
        const std::string kept = siblingPath(file, stem + "-unread-" + std::to_string(n) + ext);
        const std::filesystem::path to = fsPath(kept);
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) continue;
        std::filesystem::rename(from, to, ec);
        return ec ? std::string() : kept;
    }
    return {};
}

}  // namespace ov
