// Moving a file that could not be read out of the way of the write that replaces it.
#include "support/move_aside.h"

#include <filesystem>

#include "support/fileio.h"
#include "support/kept_copies.h"

namespace ov {

std::string moveAsideUnread(const std::string& file, std::string* why) {
    const std::filesystem::path from = fsPath(file);
    return keepNumberedCopy(file, fromFsPath(from.stem()) + "-unread-", fromFsPath(from.extension()), KeepBy::Move,
                            why);
}

}  // namespace ov
