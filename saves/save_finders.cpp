// Finding a save left behind elsewhere: in touchHLE's sandbox folders and in
// unencrypted iPhone backups made by iTunes or Finder. Nothing is written.
#include "saves/save_store.h"

#include "support/fileio.h"
#include "support/paths.h"
#include "support/plist.h"
#include "support/sha1.h"

#include <SDL3/SDL_stdinc.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace ov {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxDepth = 6;
// Manifest.plist lists every app of the device; real ones stay well below this.
constexpr size_t kManifestLimit = 64u << 20;
const char* const kMarkers[] = {"Manifest.plist", "Manifest.db", "Manifest.mbdb", "Status.plist", "Info.plist"};

// The error_code overloads make a missing or unreadable path answer false instead of throwing, so
// a search never stops on a bad entry.
bool isDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}
bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}
// An unreadable time becomes the minimum, so that file never counts as newer than one whose time
// could be read.
fs::file_time_type writeTime(const fs::path& p) {
    std::error_code ec;
    fs::file_time_type t = fs::last_write_time(p, ec);
    return ec ? fs::file_time_type::min() : t;
}

// The path is lower-cased first, so any capitalisation of the game's name between the root and the
// Documents folder counts; for example "Games/ORVANTA/Documents" is true.
bool namesGame(const fs::path& relativeFolder) {
    std::string text = fromFsPath(relativeFolder);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find("orvanta") != std::string::npos;
}

// The best save below one root: a folder named after the game first, then the
// newest (on equal footing the first found stays). Empty when there is none.
fs::path bestSaveBelow(const fs::path& root) {
    fs::path best;
    bool bestNamed = false;
    fs::file_time_type bestTime{};
    std::error_code ec;
    // A folder that can't be opened is skipped; any other error ends the loop, and the best save
    // found so far is returned.
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (it.depth() >= kMaxDepth) it.disable_recursion_pending();  // its entries would lie deeper than 6
        const fs::path& p = it->path();
        // Only a file with this exact name that sits directly inside a folder named Documents is a
        // candidate.
        if (p.filename() != "orvanta102.dat" || p.parent_path().filename() != "Documents") continue;
        if (!isFile(p)) continue;
        const bool named = namesGame(p.parent_path().lexically_relative(root));
        const fs::file_time_type t = writeTime(p);
        // Example: a save in a named folder from yesterday beats an unnamed one from today;
        // between two named saves the newer wins; equal times keep the earlier one, since the test
        // is strict.
        if (best.empty() || (named && !bestNamed) || (named == bestNamed && t > bestTime)) {
            best = p;
            bestNamed = named;
            bestTime = t;
        }
    }
    return best;
}

// The order of the roots is the order of the search: findTouchHLESave stops at the first root
// holding any save, even if a later root has a newer one.
std::vector<fs::path> touchHLERoots(const std::string& hint) {
    std::vector<fs::path> roots;
    if (!hint.empty()) {
        const fs::path h = fsPath(hint);
        roots.push_back(h / "touchHLE_sandbox");
        roots.push_back(h);
        return roots;
    }
    // The search starts at the parent of the executable's folder and climbs three more levels at
    // most, adding three candidates per level: at most 12 roots, the nearest first.
    fs::path dir = fsPath(Paths::exeDir()).parent_path();
    for (int level = 0; level <= 3 && !dir.empty(); ++level) {
        roots.push_back(dir / "_ext" / "touchHLE" / "touchHLE_sandbox");
        roots.push_back(dir / "touchHLE" / "touchHLE_sandbox");
        roots.push_back(dir / "touchHLE_sandbox");
        if (dir == dir.root_path() || dir.parent_path() == dir) break;  // a drive root: climb no further
        dir = dir.parent_path();
    }
    return roots;
}

bool holdsMarker(const fs::path& folder) {
    for (const char* m : kMarkers)
        if (isFile(folder / m)) return true;
    return false;
}

// A Manifest.plist that is missing, too large or unparsable, or one without IsEncrypted, counts as
// unencrypted, so the file lookup still runs.
bool isEncrypted(const fs::path& backup) {
    std::vector<uint8_t> bytes;
    if (!readFile(fromFsPath(backup / "Manifest.plist"), bytes, kManifestLimit)) return false;
    PlistValue manifest;
    if (!parsePlist(bytes, manifest)) return false;
    return manifest.boolean("IsEncrypted", false);
}

// A chosen folder replaces the default places; otherwise each of these environment variables that
// is set adds one standard MobileSync location.
std::vector<fs::path> backupRoots(const std::string& folder) {
    std::vector<fs::path> roots;
    if (!folder.empty()) {
        roots.push_back(fsPath(folder));
        return roots;
    }
    if (const char* v = SDL_getenv("APPDATA"))
        roots.push_back(fsPath(v) / "Apple Computer" / "MobileSync" / "Backup");
    if (const char* v = SDL_getenv("USERPROFILE")) roots.push_back(fsPath(v) / "Apple" / "MobileSync" / "Backup");
    if (const char* v = SDL_getenv("HOME"))
        roots.push_back(fsPath(v) / "Library" / "Application Support" / "MobileSync" / "Backup");
    return roots;
}

}  // namespace

// A backup stores each file under the hex SHA-1 of its domain and relative path, so the save's
// name in a backup is computed, not looked up.
std::string SaveStore::backupFileName() {
    static const std::string domainPath = "AppDomain-com.quillfen.orvanta-Documents/orvanta102.dat";
    return Sha1::hexOf(domainPath.data(), domainPath.size());
}

std::string SaveStore::findTouchHLESave(const std::string& hint) {
    for (const fs::path& root : touchHLERoots(hint)) {
        if (!isDir(root)) continue;
        const fs::path found = bestSaveBelow(root);
        if (!found.empty()) return fromFsPath(found);
    }
    return {};
}

std::string SaveStore::findInIPhoneBackup(const std::string& folder, std::string* error) {
    const std::string h = backupFileName();
    // The first two hex digits name the subfolder that the first of the three layouts below uses.
    const std::string h2 = h.substr(0, 2);
    bool encryptedSeen = false, examined = false;
    for (const fs::path& root : backupRoots(folder)) {
        if (!isDir(root)) continue;
        std::vector<std::pair<fs::path, fs::file_time_type>> candidates;
        // A chosen folder that is itself a backup is the only candidate; otherwise each direct
        // subfolder holding a marker counts, sorted newest first, with equal times keeping the
        // directory order.
        if (holdsMarker(root)) {
            candidates.emplace_back(root, writeTime(root));
        } else {
            std::error_code ec;
            fs::directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
            for (; !ec && it != end; it.increment(ec)) {
                const fs::path& p = it->path();
                if (isDir(p) && holdsMarker(p)) candidates.emplace_back(p, writeTime(p));
            }
            std::stable_sort(candidates.begin(), candidates.end(),
                             [](const auto& a, const auto& b) { return a.second > b.second; });
        }
        if (candidates.empty()) continue;
        for (const auto& [backup, time] : candidates) {
            if (isEncrypted(backup)) {
                encryptedSeen = true;
                continue;
            }
            // The layouts are tried in order; the first existing file is the result, across all
            // roots and backups.
            for (const fs::path& p : {backup / h2 / h, backup / h, backup / (h + ".mddata")})
                if (isFile(p)) return fromFsPath(p);
        }
        // This is set for a root with at least one backup, even if all of them were encrypted; the
        // checks below test encryptedSeen first.
        examined = true;
    }
    // Only one message is given, chosen in this priority: encryption seen, then a backup searched
    // without the save, then a chosen folder that was no backup, then nothing found at all.
    if (error) {
        if (encryptedSeen)
            *error = "This iPhone backup is encrypted, so the save can't be read. In iTunes/Finder, turn off "
                     "\"Encrypt local backup\", back up again, then try again.";
        else if (examined)
            *error = "Orvanta's save is not in this backup. Orvanta must be installed on the device when the "
                     "backup is made (and it must have been played once).";
        else if (!folder.empty())
            *error = "This folder is not an iPhone backup (no Manifest.plist / Manifest.db). Select a folder "
                     "inside MobileSync\\Backup.";
        else
            *error = "No iPhone backups were found on this computer. Back up the device with iTunes/Finder "
                     "(unencrypted), then try again, or select the backup folder.";
    }
    return {};
}

}  // namespace ov
