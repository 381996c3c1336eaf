#pragma once
// The built-in file and folder chooser without its drawing: which rows a
// folder shows, in which order, and what choosing a row does. The launcher's
// browser draws these rows with its widgets and calls the actions below.
//
// Two modes: copy-finding lists folders with the .ipa files and .app
// folders that can be picked as the user's copy; file mode lists folders
// with the files whose names end in one of the given endings. Both add the
// user's folders and the drives as places.
#include <string>
#include <vector>

namespace ol {

class FileBrowserModel {
public:
    struct Entry {
        std::string label;   // what the row shows
        std::string path;    // the folder to open or the path to return (UTF-8)
        bool isDir = false;  // true: choosing it opens the folder; false: picks it
    };

    std::vector<Entry> entries;       // rows of the current folder
    std::vector<std::string> labels;  // the entries' labels, for the list widget
    std::string cwd;                  // the folder shown
    std::string result;               // the picked path, after a pick
    std::string title;                // heading
    int selected = 0;                 // selected row
    bool isOpen = false;
    bool filesMode = false;           // false: copy-finding; true: file mode
    bool allowFolder = false;         // the current folder can be chosen
    std::vector<std::string> exts;    // file mode: lower-case endings; empty: every file

    // Copy-finding mode at `start`, else the downloads folder, else home.
    void open(const std::string& start);
    // File mode at `start`, else the documents folder, else home.
    void openFiles(const std::string& start, const std::vector<std::string>& endings, const std::string& heading,
                   bool folderAllowed);

    // Lists `dir` (may be empty: places and drives only). Missing or
    // unreadable folders list no rows of their own; nothing here throws.
    void load(const std::string& dir);

    // Choosing row `index`: a folder row loads that folder (false); any
    // other row becomes the result and closes the browser (true). An index
    // out of range does nothing (false).
    bool choose(int index);

    // "use this folder": the current folder becomes the result and the
    // browser closes (true); false, changing nothing, when not allowed.
    bool useFolder();

    // "cancel" or the back action.
    void close() { isOpen = false; }
};

// The label comparison of the listing: ASCII letters folded to lower case,
// then bytes compared as unsigned values.
bool browserLabelLess(const std::string& a, const std::string& b);

}  // namespace ol
