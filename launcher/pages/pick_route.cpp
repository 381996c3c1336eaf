// Routing of a file or folder choice.
#include "pick_route.h"

namespace ol {

PickRoute routePick(Pick pick, const std::string& path) {
    // An empty path, such as from a cancelled dialog, routes nowhere whatever the pick.
    if (path.empty()) return PickRoute::Nothing;
    switch (pick) {
        case Pick::CopyFile:
        // Copying a file and copying a folder share the copy check.
        case Pick::CopyFolder: return PickRoute::CheckCopy;
        case Pick::SaveFile: return PickRoute::PreviewSave;
        case Pick::ExportDat: return PickRoute::ExportDat;
        case Pick::ExportJson: return PickRoute::ExportJson;
        case Pick::TouchHleFolder: return PickRoute::TouchHleFolder;
        case Pick::BackupFolder: return PickRoute::BackupFolder;
        // Pick::None and any unlisted value also route to Nothing.
        default: return PickRoute::Nothing;
    }
}

}  // namespace ol
