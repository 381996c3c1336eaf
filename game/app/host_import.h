#pragma once
// The game program's import at start-up: the first copy whose import leaves
// the assets folder complete wins. An import that reports success over a
// folder that still lacks files does not end the search.
#include <functional>
#include <string>
#include <vector>

#include "import/import.h"

namespace host {

struct ImportCalls {
    std::function<ov::ImportReport(const std::string& source, const std::string& folder)> import;
    std::function<bool(const std::string& folder, std::vector<std::string>* missing)> complete;
};
// ov::importDump and ov::assetsComplete.
ImportCalls realImportCalls();

struct ImportOutcome {
    bool ok = false;
    std::string source;     // the copy that completed the folder
    bool verified = false;  // every file matched a known digest
};

// Imports `source` into `folder`; ok only when the import succeeded and the
// folder is complete afterwards. Logs why not.
ImportOutcome importComplete(const std::string& source, const std::string& folder, const ImportCalls& calls);

// Tries each candidate in order (logging "assets: importing from <path>")
// until one completes the folder.
ImportOutcome importFirstComplete(const std::vector<std::string>& candidates, const std::string& folder,
                                  const ImportCalls& calls);

}  // namespace host
