#pragma once
// The Windows package as a player gets it: the zip the Windows build makes,
// unpacked into a fresh folder.
#include <filesystem>

namespace ovtest {

// Unpacks the package made in the Windows build folder `winBuild` into `into`
// and returns the folder that holds the programs; empty, with the test failed,
// when the package is missing or cannot be unpacked.
std::filesystem::path unpackWindowsPackage(const std::filesystem::path& winBuild, const std::filesystem::path& into);

}  // namespace ovtest
