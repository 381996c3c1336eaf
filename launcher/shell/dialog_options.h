#pragma once
// Which system dialog each pick shows, and which built-in browser takes its
// place when the system cannot show one. Pure: no dialog is opened here.
#include <string>
#include <utility>
#include <vector>

#include "shell/pick.h"

namespace ol {

struct DialogOptions {
    enum class Kind { None, OpenFile, OpenFolder, SaveFile };
    Kind kind = Kind::None;
    std::vector<std::pair<std::string, std::string>> filters;  // (name, SDL pattern)
    std::string defaultLocation;                               // empty: the system's default
};

// The folder that holds the copy imported last ("dump_source"), or the empty
// text when there is none.
std::string dumpSourceFolder(const std::string& dumpSource);

DialogOptions dialogOptionsFor(Pick pick, const std::string& dumpSource);

// How the built-in browser opens in place of a failed dialog.
struct BrowserRequest {
    bool copyMode = true;           // true: copy-finding mode; false: file mode
    std::string start;              // start folder; empty: the browser's own fallback
    std::vector<std::string> exts;  // file mode: lower-case endings; empty: every file
    std::string title;              // file mode's heading
    bool allowFolder = true;        // file mode: "use this folder" offered
};

BrowserRequest browserRequestFor(Pick pick, const std::string& dumpSource);

}  // namespace ol
