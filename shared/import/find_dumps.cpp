// The game program's own search at start-up: a few fixed places, no ranking
// and no identity check; the plain import tries each path in turn.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "import/scan_internal.h"
#include "import/text_util.h"
#include "support/fileio.h"

namespace fs = std::filesystem;

namespace ov {
namespace {

class Finder {
public:
    // Duplicates are dropped by exact string comparison, so two spellings of one path can both
    // appear. A file is accepted when its name ends in ".ipa" in any case. A folder ending in
    // ".app" is accepted only when it has a title.png entry; symlink_status lets a dangling link
    // count.
    void consider(const std::string& path) {
        if (std::find(result.begin(), result.end(), path) != result.end()) return;
        if (fileExists(path) && endsWithI(path, ".ipa")) {
            result.push_back(path);
        } else if (dirExists(path) && endsWithI(path, ".app")) {
            std::error_code ec;
            if (fs::exists(fs::symlink_status(fsPath(path) / "title.png", ec))) result.push_back(path);
        }
    }

    // Checks the two fixed Payload paths first, then every entry of the folder whose lower-cased
    // name contains kGameWord. Subfolders are not searched. A listing error ends the loop quietly.
    void probe(const std::string& folder) {
        if (!dirExists(folder)) return;
        const fs::path root = fsPath(folder);
        consider(fromFsPath(root / "extracted" / "Payload" / "orvanta.app"));
        consider(fromFsPath(root / "Payload" / "orvanta.app"));
        std::error_code ec;
        fs::directory_iterator it(root, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec))
            if (asciiLower(fromFsPath(it->path().filename())).find(kGameWord) != std::string::npos)
                consider(fromFsPath(it->path()));
    }

    std::vector<std::string> result;
};

}  // namespace

// A hint that is a folder not ending in ".app" is searched; any other hint is judged as a copy
// itself. Next come the program folder and its parents, then the current folder when one is
// provided. Empty inputs are skipped, and the result keeps the order found.
std::vector<std::string> findDumpsIn(const std::string& hint, const std::string& programFolder,
                                     const SearchPlaces& places) {
    Finder finder;
    if (!hint.empty()) {
        if (dirExists(hint) && !endsWithI(hint, ".app")) finder.probe(hint);
        else finder.consider(hint);
    }
    if (!programFolder.empty())
        for (const std::string& folder : folderAndParents(programFolder)) finder.probe(folder);
    if (places.currentFolder) {
        const std::string cwd = places.currentFolder();
        if (!cwd.empty()) finder.probe(cwd);
    }
    return std::move(finder.result);
}

std::vector<std::string> findDumps(const std::string& hint, const std::string& programFolder) {
    return findDumpsIn(hint, programFolder, systemSearchPlaces());
}

}  // namespace ov
