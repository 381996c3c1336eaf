// POSIX paths are byte strings: UTF-8 passes straight to the system.
#include "support/fileio.h"

namespace ov {

std::FILE* fopenU8(const std::string& path, const char* mode) {
    if (path.empty() || !mode) return nullptr;
    return std::fopen(path.c_str(), mode);
}

std::filesystem::path fsPath(const std::string& utf8) {
    return std::filesystem::path(utf8);
}

std::string fromFsPath(const std::filesystem::path& p) {
    return p.string();
}

}  // namespace ov
