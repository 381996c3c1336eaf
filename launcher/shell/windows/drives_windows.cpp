// The drive letters that exist, asked of the file system one by one.
#include "shell/drives.h"

#include <filesystem>
#include <system_error>

#include "support/fileio.h"

namespace ol {

std::vector<std::string> driveRoots() {
    namespace fs = std::filesystem;
    std::vector<std::string> roots;
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        const std::string root = std::string(1, letter) + ":/";
        std::error_code ec;
        const fs::file_status st = fs::status(ov::fsPath(root), ec);
        if (st.type() != fs::file_type::none && st.type() != fs::file_type::not_found) roots.push_back(root);
    }
    return roots;
}

}  // namespace ol
