#pragma once
// Where a chosen file or folder goes, by what the dialog was opened for.
#include <string>

#include "shell/pick.h"

namespace ol {

enum class PickRoute {
    Nothing,         // empty path, Pick::None or an unknown value
    CheckCopy,       // the wizard at finding a copy (from the tabs), then the check
    PreviewSave,     // previewSave
    ExportDat,       // planExport / runExport as .dat
    ExportJson,      // planExport / runExport as JSON
    TouchHleFolder,  // searchTouchHleFolder
    BackupFolder,    // searchBackupFolder
};

PickRoute routePick(Pick pick, const std::string& path);

}  // namespace ol
