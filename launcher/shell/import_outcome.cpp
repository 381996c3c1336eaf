// Turning a failed import into the status and sentence the user sees.
#include "shell/import_outcome.h"

namespace ol {

bool stoppedByCancel(const ov::ImportReport& report, bool cancelRequested) {
    return cancelRequested && !report.ok && report.message == kImportCancelledByService;
}

ShownFailure importFailureShown(const ov::ImportReport& report, bool cancelled) {
    if (cancelled) return {ov::DumpStatus::NotFound, kImportCancelledText};
    ShownFailure f{ov::DumpStatus::Unreadable, report.message};
    if (f.message.empty()) f.message = "The import failed. Nothing was changed.";
    return f;
}

}  // namespace ol
