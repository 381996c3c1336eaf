#pragma once
// PNG files of pictures and screenshots that the tests save for a person to look at.
#include <string>

#include "ui/Gfx.h"

namespace uipictures {
// Writes a top-down RGBA picture; makes the folder first. False when it cannot be written.
bool writePng(const std::string& path, const oui::Image& img);
// The folder for screenshots: OV_BUILD_DIR "/test-pictures/".
std::string picturesDir();
}  // namespace uipictures
