#pragma once
// How a failed import is shown on the wizard's result step.
#include <string>

#include "import/dump_check.h"
#include "import/import.h"

namespace ol {

// The import's own sentence for an import that stopped at a cancel request.
inline constexpr const char* kImportCancelledByService = "Import cancelled. Nothing was changed.";
// What the result step says after a cancelled import.
inline constexpr const char* kImportCancelledText = "The import was cancelled. Nothing was changed.";

// True when the import stopped because of the cancel request: it failed with
// the cancel sentence while the flag was up. A request that arrived after a
// real failure does not count.
bool stoppedByCancel(const ov::ImportReport& report, bool cancelRequested);

struct ShownFailure {
    ov::DumpStatus status = ov::DumpStatus::Unreadable;
    std::string message;
};

// A cancelled import shows as NotFound with the cancel text; any other
// failure as Unreadable with the import's own sentence (an assets folder
// holding foreign files, no space, an unwritable folder...).
ShownFailure importFailureShown(const ov::ImportReport& report, bool cancelled);

}  // namespace ol
