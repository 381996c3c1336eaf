#include "windows_package.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace ovtest {

std::filesystem::path unpackWindowsPackage(const std::filesystem::path& winBuild, const std::filesystem::path& into) {
    namespace fs = std::filesystem;
    const fs::path zip = winBuild / (std::string(OV_WINDOWS_PACKAGE) + ".zip");
    if (!fs::is_regular_file(zip)) {
        ADD_FAILURE() << "no Windows package at " << zip.string() << " (cpack in the Windows build makes it)";
        return {};
    }
    // Python's own zip reader, as a player's unpacker would read it: no link or
    // permission of the build folder comes along.
    const std::string cmd = "python3 -m zipfile -e '" + zip.string() + "' '" + into.string() + "'";
    if (std::system(cmd.c_str()) != 0) {
        ADD_FAILURE() << "could not unpack " << zip.string();
        return {};
    }
    // The package holds one folder named like the package itself.
    const fs::path folder = into / OV_WINDOWS_PACKAGE;
    if (!fs::is_directory(folder)) {
        ADD_FAILURE() << zip.string() << " does not unpack into one folder " << OV_WINDOWS_PACKAGE;
        return {};
    }
    return folder;
}

}  // namespace ovtest
