#pragma once
// Finding copies of the iPhone app: in what the user selected, in the usual
// places (the launcher's automatic search), and the game program's own simpler
// search at start-up. Searches only read; folders that cannot be listed and
// archives that cannot be opened are skipped, so no search fails as a whole.
// No shared state: any number may run at once on different threads.
#include <cstdint>
#include <string>
#include <vector>

#include "import/dump_check.h"

namespace ov {

struct Candidate {
    std::string path;    // the .ipa file or the .app folder
    bool isIpa = false;  // a zip archive (an .ipa, or a .zip holding an app), not a folder
    int32_t score = 0;   // ranking score, 0 when found
    std::string bundleId;  // CFBundleIdentifier, once ranking has read it; empty when unreadable
};

// One recursive folder search.
struct ScanState {
    std::vector<Candidate> found;       // in the order found
    std::vector<std::string> archives;  // names of compressed archives without an app
    int32_t visited = 0;                // folders entered plus entries listed (cap 50000)
};

struct ScanResult {
    std::vector<Candidate> candidates;         // ranked; may be empty
    DumpStatus status = DumpStatus::NotFound;  // meaningful only when the list is empty
    std::string message;                       // the sentence when the list is empty
};

// The copies in a selection (an .ipa or .zip, an .app folder, a file inside
// one, or a folder searched three levels deep), best first. Empty when the
// selection is not a copy and holds none.
std::vector<std::string> scanForDumps(const std::string& selection);

// Copies whose bundle identifier is the game's: those in `remembered` first,
// then in `startDir` and up to three of its parents, the current folder, and
// the user's Downloads, Desktop and Documents folders; each copy once.
std::vector<std::string> autoDetectDumps(const std::string& startDir, const std::string& remembered);

// The game program's search: the hint, then "extracted/Payload/orvanta.app",
// "Payload/orvanta.app" and entries named like the game in the program folder,
// its three parents and the current folder. In the order found, unchecked.
std::vector<std::string> findDumps(const std::string& hint, const std::string& programFolder);

}  // namespace ov
