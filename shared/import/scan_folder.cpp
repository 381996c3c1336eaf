// The recursive folder search and the ranking of what it finds. Bounded by a
// visit cap, depth limits and skipped system folders; links are never
// followed, so a search cannot loop.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "import/check_internal.h"
#include "import/scan_internal.h"
#include "import/text_util.h"
#include "support/fileio.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace ov {
namespace {

// Compares the lower-cased name, so "AppData" and "Windows" match too; empty names and names
// starting with a dot or a dollar sign are skipped along with the listed system and package
// folders.
bool skippedFolderName(const std::string& name) {
    const std::string n = asciiLower(name);
    return n.empty() || n[0] == '.' || n[0] == '$' || n == "node_modules" || n == "system volume information" ||
           n == "appdata" || n == "windows" || n == "program files" || n == "program files (x86)";
}

}  // namespace

// The portable symlink test comes first; the Windows branch then reads the entry's own attributes
// and reparse tag, and a failed query counts as no link.
bool isLink(const fs::directory_entry& entry) {
    std::error_code ec;
    if (fs::is_symlink(entry.symlink_status(ec))) return true;
#ifdef _WIN32
    WIN32_FIND_DATAW data;
    const HANDLE found = FindFirstFileW(entry.path().c_str(), &data);
    if (found == INVALID_HANDLE_VALUE) return false;
    FindClose(found);
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    // Cloud placeholders and deduplicated files are reparse points that hold
    // their own content; links and junctions carry a name-surrogate tag. Some
    // file systems (wine's view of POSIX links) report no tag at all.
    return data.dwReserved0 == 0 || IsReparseTagNameSurrogate(data.dwReserved0);
#else
    return false;
#endif
}

// state.visited is shared by every level of the recursion, so the cap bounds the whole search, not
// one folder; once it is passed, each deeper call returns at once.
void scanDir(const std::string& folder, int depth, ScanState& state) {
    if (++state.visited > kScanVisitCap) return;
    const fs::path root = fsPath(folder);
    // A folder named .app that holds an Info.plist is a candidate in its own right, so its bundle
    // contents never add candidates of their own.
    if (extOf(folder) == ".app" && fileExists(fromFsPath(root / "Info.plist"))) {
        state.found.push_back(Candidate{folder, false, 0, {}});
        return;  // an app folder is never searched inside
    }

    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    fs::directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    // A listing error ends the listing early rather than failing the search; what was read before
    // it is still walked.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        entries.push_back(*it);
        if (++state.visited > kScanVisitCap) break;
    }
    // Sorting by native path makes the order of found candidates the same on every run, and rank's
    // stable sort keeps that order among equal scores.
    std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        return a.path().native() < b.path().native();
    });

    for (const fs::directory_entry& entry : entries) {
        std::error_code e;
        const fs::file_status ls = entry.symlink_status(e);
        // An entry whose status cannot be read, or any link, is skipped, so the search only walks
        // real folders and cannot loop.
        if (e || isLink(entry)) continue;
        const std::string path = fromFsPath(entry.path());
        const std::string ext = extOf(path);
        if (fs::is_regular_file(ls)) {
            if (ext == ".ipa") {
                if (ipaLooksValid(path)) state.found.push_back(Candidate{path, true, 0, {}});
            } else if (isArchiveExt(ext)) {
                // A .zip that looks like an .ipa is a candidate; every other archive is only
                // remembered by name for the "extract them first" sentence.
                if (ext == ".zip" && ipaLooksValid(path)) state.found.push_back(Candidate{path, true, 0, {}});
                else state.archives.push_back(nameOf(path));
            }
        } else if (fs::is_directory(ls)) {
            // .app folders are entered at any depth, since scanDir checks them first; other
            // folders only while depth is at most 2, so from the root at 0 the search reaches
            // folders at depth 3 and stops.
            if (ext == ".app") {
                scanDir(path, depth + 1, state);
            } else if (depth <= 2 && !skippedFolderName(fromFsPath(entry.path().filename()))) {
                scanDir(path, depth + 1, state);
            }
        }
    }
}

namespace {
void (*g_infoReadObserver)(const std::string&) = nullptr;
}  // namespace

namespace scan_seam {
void setInfoReadObserver(void (*observer)(const std::string& path)) { g_infoReadObserver = observer; }
}  // namespace scan_seam

// The observer is told before the read, so a count includes reads that fail; any failure to open
// the copy or read its Info.plist gives an empty string.
std::string peekBundleId(const std::string& path) {
    if (g_infoReadObserver) g_infoReadObserver(path);
    std::unique_ptr<Source> source = makeSource(path);
    DumpStatus status = DumpStatus::NotFound;
    std::string error;
    PlistValue info;
    if (!source->open(status, error) || !readInfo(*source, info, status, error)) return std::string();
    return info.str("CFBundleIdentifier");
}

// With `known`, a key already present is reused even when its earlier read failed, so each copy is
// read once per search. Example: an .ipa named "orvanta-1.0.ipa" with the game's bundle id scores
// 100 + 10 + 1 = 111; a folder named only "Orvanta.app" with another id scores 10.
void rank(std::vector<Candidate>& candidates, std::map<std::string, std::string>* known) {
    for (Candidate& c : candidates) {
        if (known) {
            const std::string key = candidateKey(c.path);
            auto it = known->find(key);
            if (it == known->end()) it = known->emplace(key, peekBundleId(c.path)).first;
            c.bundleId = it->second;
        } else {
            c.bundleId = peekBundleId(c.path);
        }
        if (c.bundleId == kBundleId) c.score += 100;
        if (asciiLower(nameOf(c.path)).find(kGameWord) != std::string::npos) c.score += 10;
        if (c.isIpa) c.score += 1;
    }
    // Sorts higher scores first; candidates with equal scores keep their search order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
}

}  // namespace ov
