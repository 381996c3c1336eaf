// The launcher's automatic search: the remembered copy, the program folder and
// its parents, the current folder and the user's usual folders. Only copies of
// the game are kept, each once however many roots reach it.
#include <filesystem>
#include <set>
#include <system_error>

#include <SDL3/SDL_filesystem.h>

#include "import/scan_internal.h"
#include "import/text_util.h"
#include "support/fileio.h"

namespace fs = std::filesystem;

namespace ov {
namespace {

std::string systemCurrentFolder() {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    return ec ? std::string() : fromFsPath(cwd);
}

std::vector<std::string> systemUserFolders() {
    std::vector<std::string> out;
    for (SDL_Folder f : {SDL_FOLDER_DOWNLOADS, SDL_FOLDER_DESKTOP, SDL_FOLDER_DOCUMENTS}) {
        const char* p = SDL_GetUserFolder(f);
        out.push_back(p ? p : "");
    }
    return out;
}

bool matchingChild(const std::string& name) {
    const std::string n = asciiLower(name);
    return n.find(kGameWord) != std::string::npos || n == "payload" || n == "extracted";
}

// Keeps each copy once, by the bundle identifier that ranking read: the
// roots overlap (a folder and its parents), and an Info.plist is parsed once
// however many of them reach it.
class Judge {
public:
    // The first candidate that reaches a key decides it, and later arrivals from overlapping roots
    // return here before any Info.plist is read. The identifier comes from the candidate when
    // rank() set one, and otherwise from peekBundleId(), which is cached in bundleIds by key. The
    // result keeps the order in which matching copies were first seen.
    void consider(const Candidate& c) {
        const std::string key = candidateKey(c.path);
        if (!keys_.insert(key).second) return;
        std::string id = c.bundleId;
        if (id.empty()) {  // a single copy the scan did not rank
            auto it = bundleIds.find(key);
            if (it == bundleIds.end()) it = bundleIds.emplace(key, peekBundleId(c.path)).first;
            id = it->second;
        }
        if (id == kBundleId) result.push_back(c.path);
    }
    std::vector<std::string> result;
    // searchRoot() hands this map to rank(). consider() fills it for unranked copies, so each
    // identifier it reads is read only once per search.
    std::map<std::string, std::string> bundleIds;  // by candidateKey()

private:
    // This holds every key considered, whether or not it matched, so a copy that is not the game
    // is not judged twice either.
    std::set<std::string> keys_;
};

// The root is scanned with depth 2. Each direct subfolder whose name matches gets its own scan
// with depth 1. Everything lands in one ScanState, so it is ranked together before the judge sees
// it. An error while listing stops the listing but keeps what was already found.
void searchRoot(const std::string& root, Judge& judge) {
    if (!dirExists(root)) return;
    ScanState state;
    scanDir(root, 2, state);
    std::error_code ec;
    fs::directory_iterator it(fsPath(root), fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code e;
        const fs::file_status ls = it->symlink_status(e);
        // Links and entries whose status cannot be read are never scanned as subfolders.
        if (e || !fs::is_directory(ls) || isLink(*it)) continue;
        if (matchingChild(fromFsPath(it->path().filename()))) scanDir(fromFsPath(it->path()), 1, state);
    }
    rank(state.found, &judge.bundleIds);
    for (const Candidate& c : state.found) judge.consider(c);
}

}  // namespace

SearchPlaces systemSearchPlaces() {
    SearchPlaces p;
    p.currentFolder = systemCurrentFolder;
    p.userFolders = systemUserFolders;
    return p;
}

// Paths are made absolute and then weakly canonical, so "x/../y.app" and "y.app" share a key. The
// result is lowercased, so keys also compare without case. If either step fails, the lowercased
// raw path is the key. For example, "/Games/Y.app/" gives "/games/y.app".
std::string candidateKey(const std::string& path) {
    std::error_code ec;
    const fs::path abs = fs::absolute(fsPath(path), ec);
    if (ec) return asciiLower(path);
    const fs::path canon = fs::weakly_canonical(abs, ec);
    if (ec) return asciiLower(path);
    return asciiLower(trimTrailingSeparators(fromFsPath(canon)));
}

// This yields at most four folders: the folder itself and up to three ancestors. For "/a/b/c/d/e"
// it gives "/a/b/c/d/e", "/a/b/c/d", "/a/b/c" and "/a/b". The loop stops early at the root, whose
// parent is itself. Separators are trimmed first, because a trailing one would make the first
// parent the folder itself.
std::vector<std::string> folderAndParents(const std::string& folder) {
    std::vector<std::string> out;
    fs::path p = fsPath(trimTrailingSeparators(folder));
    for (int i = 0; i < 4 && !p.empty(); ++i) {
        out.push_back(fromFsPath(p));
        const fs::path parent = p.parent_path();
        if (parent == p) break;
        p = parent;
    }
    return out;
}

// The remembered copy is considered first, so it leads the result when it is the game. The roots
// follow in a fixed order: the start folder and its parents, the current folder, then the user
// folders. Empty places are skipped.
std::vector<std::string> autoDetectDumpsIn(const std::string& startDir, const std::string& remembered,
                                           const SearchPlaces& places) {
    Judge judge;
    if (!remembered.empty()) {
        std::error_code ec;
        if (fs::exists(fsPath(remembered), ec))
            for (const Candidate& c : scanImpl(remembered).candidates) judge.consider(c);
    }
    std::vector<std::string> roots;
    if (!startDir.empty()) roots = folderAndParents(startDir);
    if (places.currentFolder) {
        const std::string cwd = places.currentFolder();
        if (!cwd.empty()) roots.push_back(cwd);
    }
    if (places.userFolders)
        for (const std::string& f : places.userFolders())
            if (!f.empty()) roots.push_back(f);
    for (const std::string& root : roots) searchRoot(root, judge);
    return std::move(judge.result);
}

std::vector<std::string> autoDetectDumps(const std::string& startDir, const std::string& remembered) {
    return autoDetectDumpsIn(startDir, remembered, systemSearchPlaces());
}

}  // namespace ov
