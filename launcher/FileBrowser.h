#pragma once
// The built-in file and folder chooser as drawn with the launcher's widgets, so it works
// with a controller and where no system dialog opens.
#include <string>
#include <vector>

#include "shell/file_browser_model.h"
#include "ui/Gfx.h"

namespace ol {

class FileBrowser : public FileBrowserModel {
public:
    // The model's open operations; each also remembers the focused widget (the button that
    // opened the browser, or the one whose system dialog failed) and shows the list's top.
    void open(const std::string& start);
    void openFiles(const std::string& start, const std::vector<std::string>& endings, const std::string& heading,
                   bool folderAllowed);

    // Draws the open browser into r and handles this frame's input; true in the frame in
    // which something was picked (then `result` holds it and the browser is closed).
    bool frame(const oui::Rect& r);

    // Once the browser has closed by a pick, "cancel" or the back action: the widget that
    // opened it, for the caller to focus in the next frame (its page is drawn again then);
    // empty otherwise. Given once.
    std::string takeReturnFocus();

private:
    void opened();
    std::string opener_;
    std::string returnFocus_;
};

// Once the browser has closed, its opener becomes the focus request of the next frame,
// unless what a pick led to has asked for another widget already.
void handBackFocus(FileBrowser& browser, std::string& focusRequest);

// The folder line: "..." replaces the first four characters while the text is wider than
// maxWidth (measured by `width`) and longer than four characters.
std::string browserFolderLine(const std::string& cwd, float maxWidth, float (*width)(const std::string&));

// The help of the list and of "use this folder": what Enter / A does, and, when the folder
// can be chosen, that R (the y action's key) or Y uses it.
std::string browserHelp(bool filesMode, bool allowFolder);

}  // namespace ol
