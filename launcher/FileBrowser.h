#pragma once
// The built-in file and folder chooser as drawn with the launcher's widgets, so it works
// with a controller and where no system dialog opens.
#include "shell/file_browser_model.h"
#include "ui/Gfx.h"

namespace ol {

class FileBrowser : public FileBrowserModel {
public:
    // Draws the open browser into r and handles this frame's input; true in the frame in
    // which something was picked (then `result` holds it and the browser is closed).
    bool frame(const oui::Rect& r);
};

// The folder line: "..." replaces the first four characters while the text is wider than
// maxWidth (measured by `width`) and longer than four characters.
std::string browserFolderLine(const std::string& cwd, float maxWidth, float (*width)(const std::string&));

}  // namespace ol
