// The assets folder as the import owns it: what is in it, how big it is,
// removing it, telling the import's own folders from a user's, and putting
// it back after an interrupted import.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include <SDL3/SDL_log.h>

#include "import/import.h"
#include "import/import_internal.h"
#include "import/text_util.h"
#include "support/fileio.h"

namespace fs = std::filesystem;

namespace ov {
namespace {

bool isManifestName(const std::string& name, Manifest manifest) {
    for (const ManifestEntry& row : manifest)
        if (row.name == name) return true;
    return false;
}

std::string inFolder(const std::string& folder, std::string_view name) {
    return folder + "/" + std::string(name);
}

}  // namespace

std::string reasonText(const std::error_code& ec) {
    std::string text = ec.message();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

bool isSystemMetadataName(const std::string& name) {
    const std::string n = asciiLower(name);
    return n == "thumbs.db" || n == "desktop.ini" || n == ".ds_store";
}

namespace {

// The game's import writes each file beside its place under this name
// first, and leaves it there when it is killed mid-file.
bool isPlainImportLeftover(const std::string& name, Manifest manifest) {
    constexpr std::string_view kBeside = ".tmp";
    return name.size() > kBeside.size() && name.compare(name.size() - kBeside.size(), kBeside.size(), kBeside) == 0 &&
           isManifestName(name.substr(0, name.size() - kBeside.size()), manifest);
}

// What the import may delete besides its own files: its staging mark and
// the game import's leftovers, the system's metadata files and empty
// subfolders (never followed through a link).
bool importMayRemove(const fs::directory_entry& entry, const fs::file_status& ls, Manifest manifest) {
    const std::string name = fromFsPath(entry.path().filename());
    if (fs::is_regular_file(ls))
        return isSystemMetadataName(name) || name == kStagedMarkName || isPlainImportLeftover(name, manifest);
    if (!fs::is_directory(ls)) return false;
    std::error_code ec;
    return fs::is_empty(entry.path(), ec) && !ec;
}

}  // namespace

bool holdsOnlyImportFiles(const std::string& folder, Manifest manifest, std::string* sentence) {
    std::error_code ec;
    const fs::path root = fsPath(folder);
    const fs::file_status st = fs::status(root, ec);
    if (!fs::exists(fs::symlink_status(root, ec))) return true;
    if (!fs::is_directory(st)) {
        if (sentence)
            *sentence = folder + " is not a folder, so the game files can't be put there. "
                                 "Move it away, or choose another folder for the game files.";
        return false;
    }
    std::string foreign;  // the first entry the import did not put there
    bool listed = true;
    fs::directory_iterator it(root, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code e;
        const fs::file_status ls = it->symlink_status(e);
        const std::string name = fromFsPath(it->path().filename());
        if (!e && !fs::is_directory(ls) && isManifestName(name, manifest)) continue;
        if (!e && importMayRemove(*it, ls, manifest)) continue;
        foreign = name;
        break;
    }
    if (ec) listed = false;  // what cannot be listed cannot be vouched for
    if (foreign.empty() && listed) return true;
    if (sentence) {
        if (!foreign.empty())
            *sentence = "The folder " + folder + " holds \"" + foreign + "\", which was not imported from the game, "
                        "so the import will not replace or delete the folder. Move \"" + foreign +
                        "\" elsewhere, or choose another folder for the game files.";
        else
            *sentence = "The folder " + folder + " can't be listed, so the import will not replace or delete it. "
                        "Check that it can be opened, or choose another folder for the game files.";
    }
    return false;
}

bool holdsAllFiles(const std::string& folder, Manifest manifest) {
    for (const ManifestEntry& row : manifest)
        if (!fileExists(inFolder(folder, row.name))) return false;
    return true;
}

bool writeStagedMark(const std::string& folder, const std::vector<StagedFile>& files) {
    std::string text;
    for (const StagedFile& f : files) text += std::to_string(f.size) + " " + f.name + "\n";
    return writeWholeFile(inFolder(folder, kStagedMarkName), reinterpret_cast<const uint8_t*>(text.data()),
                          text.size());
}

namespace {

// The sizes the mark names, by file name; false when it is absent or not as
// the import writes it. The mark is read with a bound: anything could lie there.
bool readStagedMark(const std::string& folder, std::vector<StagedFile>& files) {
    constexpr size_t kMaxMarkBytes = 64 * 1024;
    std::vector<uint8_t> bytes;
    if (!readFile(inFolder(folder, kStagedMarkName), bytes, kMaxMarkBytes)) return false;
    const std::string text(bytes.begin(), bytes.end());
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) return false;  // the last line was cut short
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const size_t space = line.find(' ');
        if (space == 0 || space == std::string::npos || space > 19) return false;
        StagedFile f;
        for (size_t i = 0; i < space; ++i) {
            if (line[i] < '0' || line[i] > '9') return false;
            f.size = f.size * 10 + static_cast<uint64_t>(line[i] - '0');
        }
        f.name = line.substr(space + 1);
        files.push_back(std::move(f));
    }
    return true;
}

}  // namespace

bool stagingIsWhole(const std::string& folder, Manifest manifest) {
    std::vector<StagedFile> marked;
    if (!readStagedMark(folder, marked)) return false;
    for (const ManifestEntry& row : manifest) {
        const auto it = std::find_if(marked.begin(), marked.end(),
                                     [&](const StagedFile& f) { return f.name == row.name; });
        if (it == marked.end()) return false;
        std::error_code ec;
        const fs::path p = fsPath(inFolder(folder, row.name));
        if (!fs::is_regular_file(fs::symlink_status(p, ec))) return false;
        const uintmax_t size = fs::file_size(p, ec);
        if (ec || size != it->size) return false;
    }
    return true;
}

namespace {

// Moves the complete `side` folder to `folder`, where nothing is; a staging
// folder's mark goes once it is in place. On failure, logs and tells why.
bool putInPlace(const std::string& side, const std::string& folder, bool staging, FolderRename rename,
                std::string* sentence) {
    std::string error;
    if (!rename(side, folder, error)) {
        SDL_Log("import: %s is missing and %s could not be put in its place (%s)", folder.c_str(), side.c_str(),
                error.c_str());
        if (sentence)
            *sentence = "The game files in " + side + " could not be moved back to " + folder + " (" + error +
                        "). Close programs that may hold files in " + side + " and try again.";
        return false;
    }
    if (staging) {
        std::error_code re;
        fs::remove(fsPath(inFolder(folder, kStagedMarkName)), re);
    }
    return true;
}

}  // namespace

Repair restoreInterruptedImportWith(const std::string& folderIn, Manifest manifest, FolderRename rename,
                                    std::string* sentence) {
    const std::string folder = trimTrailingSeparators(folderIn);
    if (folder.empty()) return Repair::NotNeeded;
    std::error_code ec;
    if (fs::symlink_status(fsPath(folder), ec).type() != fs::file_type::not_found) return Repair::NotNeeded;
    // The previous import first: the user chose it, while a staged folder may
    // still have been waiting for the copy's last check. A staged folder is
    // only taken when its mark shows that every file reached the disk whole.
    const std::string old = folder + ".old";
    const std::string staged = folder + ".tmp";
    std::string side;
    if (holdsAllFiles(old, manifest) && holdsOnlyImportFiles(old, manifest, nullptr)) {
        side = old;
    } else if (dirExists(staged) && holdsOnlyImportFiles(staged, manifest, nullptr)) {
        if (!stagingIsWhole(staged, manifest)) {
            // Left where it is: the next import clears it before staging anew.
            SDL_Log("import: %s is missing and %s was cut short by an interrupted import, so it was not put in "
                    "its place; the game files must be imported again",
                    folder.c_str(), staged.c_str());
            if (sentence)
                *sentence = "An import into " + folder + " was interrupted before all its files were written, "
                            "so they were not used. Import the game files from your copy again.";
            return Repair::CutShort;
        }
        side = staged;
    } else {
        return Repair::NotNeeded;
    }
    if (!putInPlace(side, folder, side == staged, rename, sentence)) return Repair::Failed;
    SDL_Log("import: %s was missing after an interrupted import; the complete %s was put in its place",
            folder.c_str(), side.c_str());
    return Repair::Restored;
}

Repair putWholeStagingInPlace(const std::string& folderIn, Manifest manifest, FolderRename rename,
                              std::string* sentence) {
    const std::string folder = trimTrailingSeparators(folderIn);
    if (folder.empty() || !dirExists(folder) || holdsAllFiles(folder, manifest)) return Repair::NotNeeded;
    const std::string staged = folder + ".tmp";
    // A complete previous folder is the copy the swap falls back on instead.
    if (holdsAllFiles(folder + ".old", manifest) || !stagingIsWhole(staged, manifest)) return Repair::NotNeeded;
    if (!holdsOnlyImportFiles(folder, manifest, nullptr) || !holdsOnlyImportFiles(staged, manifest, nullptr))
        return Repair::NotNeeded;
    // What lacks files is worth nothing beside the whole staged copy, and a
    // folder is only moved onto nothing.
    std::error_code ec;
    fs::remove_all(fsPath(folder), ec);
    std::error_code se;
    if (fs::symlink_status(fsPath(folder), se).type() != fs::file_type::not_found) {
        const std::string reason = ec ? reasonText(ec) : "it could not be deleted";
        SDL_Log("import: %s lacks files, yet could not be cleared for the whole %s (%s)", folder.c_str(),
                staged.c_str(), reason.c_str());
        if (sentence)
            *sentence = "Can't replace " + folder + " (" + reason + "). Close the game if it is running and try again.";
        return Repair::Failed;
    }
    if (!putInPlace(staged, folder, true, rename, sentence)) return Repair::Failed;
    SDL_Log("import: %s lacked files after an interrupted import; the whole %s was put in its place", folder.c_str(),
            staged.c_str());
    return Repair::Restored;
}

bool restoreInterruptedImport(const std::string& folder, std::string* problem) {
    return restoreInterruptedImportWith(folder, kManifest, systemImportFileSystem().rename, problem) ==
           Repair::Restored;
}

bool assetsComplete(const std::string& folder, std::vector<std::string>* missing) {
    bool all = true;
    for (const ManifestEntry& row : kManifest) {
        if (fileExists(inFolder(folder, row.name))) continue;
        all = false;
        if (missing) missing->emplace_back(row.name);
    }
    return all;
}

uint64_t importedSize(const std::string& folder) {
    uint64_t total = 0;
    for (const ManifestEntry& row : kManifest) {
        std::error_code ec;
        const fs::path p = fsPath(inFolder(folder, row.name));
        if (!fs::is_regular_file(fs::status(p, ec))) continue;
        const uintmax_t size = fs::file_size(p, ec);
        if (!ec) total += size;
    }
    return total;
}

bool removeImported(const std::string& folderIn) {
    const std::string folder = trimTrailingSeparators(folderIn);
    if (folder.empty()) return false;
    // The staging and previous folders are removed whole, so only when they
    // hold nothing but the import's files: "assets_dir" may name any folder,
    // and a user's own folder beside it may carry such a name.
    for (const char* suffix : {".tmp", ".old"}) {
        const std::string side = folder + suffix;
        std::error_code ec;
        if (holdsOnlyImportFiles(side, kManifest, nullptr)) fs::remove_all(fsPath(side), ec);
        else SDL_Log("import: left %s alone: it holds files the import did not make", side.c_str());
    }
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(fsPath(folder), ec);
    if (ec || !fs::exists(st)) return true;

    bool ok = true;
    for (const ManifestEntry& row : kManifest) {
        const fs::path p = fsPath(inFolder(folder, row.name));
        std::error_code e;
        if (!fs::exists(fs::symlink_status(p, e))) continue;
        if (!fs::remove(p, e) || e) ok = false;
    }
    // The game import's leftovers, the system's metadata files and empty
    // subfolders would otherwise keep the folder, and block the next
    // import's swap, for good.
    {
        std::vector<fs::path> extra;
        std::error_code e;
        fs::directory_iterator it(fsPath(folder), e);
        for (; !e && it != fs::directory_iterator(); it.increment(e)) {
            std::error_code se;
            const fs::file_status ls = it->symlink_status(se);
            if (!se && importMayRemove(*it, ls, kManifest)) extra.push_back(it->path());
        }
        for (const fs::path& p : extra) {
            std::error_code re;
            if (!fs::remove(p, re) || re) ok = false;
        }
    }
    std::error_code e;
    if (fs::is_directory(fs::symlink_status(fsPath(folder), e)) && fs::is_empty(fsPath(folder), e) && !e)
        fs::remove(fsPath(folder), e);
    SDL_Log("import: removed imported files from %s%s", folder.c_str(), ok ? "" : " (some could not be deleted)");
    return ok;
}

}  // namespace ov
