// Listing a folder for the built-in browser: rows, sorting, places and drives.
#include "shell/file_browser_model.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "shell/drives.h"
#include "shell/user_folders.h"
#include "support/fileio.h"

namespace ol {

namespace fs = std::filesystem;

namespace {

// Only A to Z are folded: the bytes of a multi-byte UTF-8 letter such as "É" are left as they are.
std::string lowerAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// The size test comes first, so compare never gets a start before the text; an empty suffix
// matches any text.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The folder above `p`. A folder written with a trailing separator (as SDL
// gives the user's folders) is the same folder, so its separator is dropped
// first; otherwise "up" would lead back to where it started.
bool parentOf(const fs::path& p, fs::path& parent) {
    fs::path q = p;
    // "C:/Users/me/" has no filename, so it shortens to "C:/Users/me" and then yields "C:/Users";
    // the equality check stops the loop if shortening changes nothing.
    while (!q.has_filename() && q.has_relative_path()) {
        fs::path shorter = q.parent_path();
        if (shorter == q) break;
        q = shorter;
    }
    // A bare root such as "C:/" or "/" has no relative part, and a lone name such as "docs" has no
    // parent: neither gets an up row.
    if (!q.has_parent_path() || !q.has_relative_path()) return false;
    parent = q.parent_path();
    return parent != q;
}

// The entry's type as listed, asking the file system (following links) when
// the listing gives none or a link. A failed query gives no type: dangling
// links and link loops.
bool isFolder(const fs::directory_entry& entry) {
    std::error_code ec;
    fs::file_type type = entry.symlink_status(ec).type();
    // A failed query is treated like a missing type, so the following-links status below is still
    // tried.
    if (ec) type = fs::file_type::none;
    if (type == fs::file_type::symlink || type == fs::file_type::none || type == fs::file_type::unknown) {
        std::error_code sec;
        const fs::file_status st = fs::status(entry.path(), sec);
        type = sec ? fs::file_type::none : st.type();
    }
    return type == fs::file_type::directory;
}

// The start is used only when it names an existing folder; the fallback user folder may itself be
// empty, which the callers check again.
std::string existingOr(const std::string& dir, UserFolder fallback) {
    if (!dir.empty() && ov::dirExists(dir)) return dir;
    return userFolder(fallback);
}

}  // namespace

bool browserLabelLess(const std::string& a, const std::string& b) {
    const std::string la = lowerAscii(a), lb = lowerAscii(b);
    return std::lexicographical_compare(la.begin(), la.end(), lb.begin(), lb.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

void FileBrowserModel::open(const std::string& start) {
    // Every mode field is reset before loading, so the endings, title or result of an earlier
    // file-mode session do not carry over.
    filesMode = false;
    exts.clear();
    title = "find your orvanta dump";
    result.clear();
    allowFolder = true;
    isOpen = true;
    std::string dir = existingOr(start, UserFolder::Downloads);
    // If even home is empty, load("") lists only places and drives.
    if (dir.empty() || !ov::dirExists(dir)) dir = userFolder(UserFolder::Home);
    load(dir);
}

void FileBrowserModel::openFiles(const std::string& start, const std::vector<std::string>& endings,
                                 const std::string& heading, bool folderAllowed) {
    filesMode = true;
    exts = endings;
    title = heading;
    allowFolder = folderAllowed;
    result.clear();
    isOpen = true;
    std::string dir = existingOr(start, UserFolder::Documents);
    if (dir.empty() || !ov::dirExists(dir)) dir = userFolder(UserFolder::Home);
    load(dir);
}

// Row order is the up row, sorted folders, sorted picks, then places and drives. selected goes
// back to 0 because the old index may be past the new rows.
void FileBrowserModel::load(const std::string& dir) {
    cwd = dir;
    entries.clear();
    selected = 0;
    std::vector<Entry> folders, picks;
    const fs::path p = ov::fsPath(dir);
    if (!dir.empty() && !p.empty()) {
        fs::path parent;
        if (parentOf(p, parent)) entries.push_back({".. (up one folder)", ov::fromFsPath(parent), true});
        std::error_code ec;
        // An unreadable folder sets ec and lists nothing; an error while stepping ends the loop,
        // and the rows read so far are kept.
        fs::directory_iterator it(p, fs::directory_options::skip_permission_denied, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const std::string name = ov::fromFsPath(it->path().filename());
            // Names starting with '.' or '$' (such as "$Recycle.Bin") are hidden.
            if (name.empty() || name[0] == '.' || name[0] == '$') continue;
            const bool folder = isFolder(*it);
            const std::string lower = lowerAscii(name);
            const std::string full = ov::fromFsPath(it->path());
            if (!filesMode) {
                // A folder ending in .app, in any case such as "Game.APP", is a pick rather than a
                // place to open; other folders get a trailing "/" in their label.
                if (folder && endsWith(lower, ".app")) picks.push_back({name, full, false});
                else if (folder) folders.push_back({name + "/", full, true});
                else if (endsWith(lower, ".ipa")) picks.push_back({name, full, false});
            } else if (folder) {
                folders.push_back({name + "/", full, true});
            } else {
                // The endings are compared with the lower-cased name, so ".json" matches
                // "Save.JSON" only if the endings themselves are lower case.
                const bool match = exts.empty() || std::any_of(exts.begin(), exts.end(), [&](const std::string& e) {
                                       return endsWith(lower, e);
                                   });
                if (match) picks.push_back({name, full, false});
            }
        }
        const auto byLabel = [](const Entry& a, const Entry& b) { return browserLabelLess(a.label, b.label); };
        // stable_sort keeps the listing's order for labels that are equal after folding, such as
        // "a.ipa" and "A.ipa".
        std::stable_sort(folders.begin(), folders.end(), byLabel);
        std::stable_sort(picks.begin(), picks.end(), byLabel);
        entries.insert(entries.end(), folders.begin(), folders.end());
        entries.insert(entries.end(), picks.begin(), picks.end());
    }
    const struct {
        UserFolder which;
        const char* name;
    } places[] = {{UserFolder::Home, "home"},
                  {UserFolder::Desktop, "desktop"},
                  {UserFolder::Downloads, "downloads"},
                  {UserFolder::Documents, "documents"}};
    for (const auto& place : places) {
        const std::string path = userFolder(place.which);
        // Places whose user folder cannot be found are left out.
        if (!path.empty()) entries.push_back({std::string("> ") + place.name, path, true});
    }
    for (const std::string& root : driveRoots()) entries.push_back({"> drive " + root, root, true});
    labels.clear();
    // labels is rebuilt to run parallel to entries, so the widget's row i is entries[i].
    for (const Entry& e : entries) labels.push_back(e.label);
}

bool FileBrowserModel::choose(int index) {
    if (index < 0 || index >= static_cast<int>(entries.size())) return false;
    // This is a copy, not a reference, because load below clears entries.
    const Entry entry = entries[static_cast<size_t>(index)];
    if (entry.isDir) {
        load(entry.path);
        return false;
    }
    result = entry.path;
    isOpen = false;
    return true;
}

bool FileBrowserModel::useFolder() {
    if (!allowFolder) return false;
    result = cwd;
    isOpen = false;
    return true;
}

}  // namespace ol
