#pragma once
// For the unit tests: the saved inputs of one fuzz target
// (tests/fuzz/regressions/<target>/), sorted; none when the folder is missing.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "testkit.h"

namespace ovfuzz {

using Body = const char* (*)(const uint8_t*, size_t);

struct Target {
    const char* name;
    Body body;
};

// Names the target in test listings instead of dumping its bytes.
inline void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }

inline std::vector<std::string> regressionInputs(const std::string& target) {
    const std::string folder = ovtest::sourceDir() + "tests/fuzz/regressions/" + target;
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(
             std::filesystem::path(std::u8string(folder.begin(), folder.end())), ec)) {
        if (!e.is_regular_file()) continue;
        const std::u8string name = e.path().filename().u8string();
        files.push_back(folder + "/" + std::string(name.begin(), name.end()));
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace ovfuzz
