#pragma once
// What a file dialog or the built-in browser is choosing.
#include <cstdint>

namespace ol {

enum class Pick : int32_t {
    None = 0,
    CopyFile = 1,        // the user's copy as an .ipa file
    CopyFolder = 2,      // the copy as a folder
    SaveFile = 3,        // a save to import
    ExportDat = 4,       // where the raw save goes
    ExportJson = 5,      // where the readable save goes
    TouchHleFolder = 6,  // a touchHLE folder holding a save
    BackupFolder = 7,    // an iPhone backup folder
};

}  // namespace ol
