// Imports the user's copy at start-up and checks that the folder is complete
// before the import counts.
#include "game/app/host_import.h"

#include <SDL3/SDL.h>

namespace host {

// Wraps ov::importDump and ov::assetsComplete as an ImportCalls pair, the same shape a test can
// fill with its own functions.
ImportCalls realImportCalls() {
    return {[](const std::string& s, const std::string& f) { return ov::importDump(s, f); },
            [](const std::string& f, std::vector<std::string>* m) { return ov::assetsComplete(f, m); }};
}

ImportOutcome importComplete(const std::string& source, const std::string& folder, const ImportCalls& calls) {
    ImportOutcome out;
    // A failed import report ends the attempt here, with ok false and an empty source.
    const ov::ImportReport report = calls.import(source, folder);
    if (!report.ok) {
        SDL_Log("import failed: %s", report.message.c_str());
        return out;
    }
    std::vector<std::string> missing;
    // Even a successful report counts only if the folder check passes afterwards; only the number
    // of missing names gets logged.
    if (!calls.complete(folder, &missing)) {
        SDL_Log("import failed: %d files still missing in %s after importing from %s",
                static_cast<int>(missing.size()), folder.c_str(), source.c_str());
        return out;
    }
    out.ok = true;
    out.source = source;
    // Verified only when no file differed and no file was left unverified.
    out.verified = report.differing == 0 && report.unverified == 0;
    return out;
}

ImportOutcome importFirstComplete(const std::vector<std::string>& candidates, const std::string& folder,
                                  const ImportCalls& calls) {
    for (const std::string& c : candidates) {
        SDL_Log("assets: importing from %s", c.c_str());
        ImportOutcome o = importComplete(c, folder, calls);
        if (o.ok) return o;
    }
    // Returned when no candidate completed the folder, and also for an empty list; ok is false.
    return {};
}

}  // namespace host
