// The selection scan: what did the user pick or drop, and which copies does
// it hold? Each rule's sentence says what is wrong and what to select instead.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "import/check_internal.h"
#include "import/scan_internal.h"
#include "import/text_util.h"
#include "support/fileio.h"
#include "support/zip.h"

namespace fs = std::filesystem;

namespace ov {
namespace {

// A result with no candidates, only a status and the sentence for the user.
ScanResult outcome(DumpStatus status, std::string message) {
    ScanResult r;
    r.status = status;
    r.message = std::move(message);
    return r;
}

// A result holding just one candidate, with a score of zero and no bundle identifier yet.
ScanResult single(const std::string& path, bool isIpa) {
    ScanResult r;
    r.candidates.push_back(Candidate{path, isIpa, 0, {}});
    return r;
}

// Picks the word for the sentence: ".zip" stays ".zip", no extension gives "compressed archive",
// and ".rar" gives ".rar archive".
ScanResult compressed(const std::string& ext) {
    const std::string kind = ext == ".zip" ? ".zip" : ext.empty() ? "compressed archive" : ext + " archive";
    return outcome(DumpStatus::Compressed, "This is a " + kind +
                                               " of the game, not the game itself: extract it first, or select the "
                                               ".ipa inside.");
}

// A file picked inside an .app folder that holds an Info.plist stands for that folder, so
// selecting any file of the app imports the app.
ScanResult regularFile(const std::string& selection, const std::string& ext, const std::string& name) {
    const fs::path parent = fsPath(selection).parent_path();
    if (!parent.empty()) {
        const std::string folder = fromFsPath(parent);
        if (extOf(folder) == ".app" && fileExists(fromFsPath(parent / "Info.plist"))) return single(folder, false);
    }
    // Opening the file first gives permission and lock problems their own sentence before any zip
    // probing.
    if (std::FILE* f = fopenU8(selection, "rb")) {
        std::fclose(f);
    } else {
        return outcome(DumpStatus::Unreadable,
                       "Can't read \"" + name + "\" (permission denied, or it is in use by another program).");
    }
    // For zip-shaped files: a valid .ipa is the candidate. A zip not named .ipa is an archive to
    // extract. An .ipa that opens but has no app is NotAnApp, and one that will not open gets the
    // zip error.
    if (ZipArchive::looksLikeZip(selection)) {
        if (ipaLooksValid(selection)) return single(selection, true);
        if (ext != ".ipa") return compressed(ext);
        ZipArchive zip;
        if (zip.open(selection))
            return outcome(DumpStatus::NotAnApp, "This .ipa does not contain an iOS app (no Payload/\xE2\x80\xA6"
                                                 "app inside). Select Orvanta's .ipa file.");
        return outcome(DumpStatus::Unreadable, damagedIpaSentence(zip.error));
    }
    // Archives that are not zips are never opened here, only named as something to extract.
    if (isArchiveExt(ext)) return compressed(ext);
    if (ext == ".ipa")
        return outcome(DumpStatus::Unreadable,
                       "This .ipa is damaged (it is not a valid zip file). Copy it again from where you got it.");
    return outcome(DumpStatus::NotAnApp,
                   "\"" + name + "\" is not a game dump. Select Orvanta's .ipa file or its orvanta.app folder.");
}

// Candidates win over archives: the archive sentence appears only when the search found no copy at
// all.
ScanResult searchFolder(const std::string& selection) {
    ScanState state;
    scanDir(selection, 0, state);
    if (!state.found.empty()) {
        rank(state.found);
        ScanResult r;
        r.candidates = std::move(state.found);
        return r;
    }
    if (state.archives.empty())
        return outcome(DumpStatus::NotFound,
                       "No Orvanta .ipa or orvanta.app was found in this folder (searched 3 levels deep).");
    return outcome(DumpStatus::Compressed, "No .ipa or .app found, but this folder has compressed archives (" +
                                               listSome(state.archives, 3) +
                                               "): extract them first, then select the .ipa inside.");
}

}  // namespace

// Checks run in order: empty selection, nothing there, file, folder. fs::status follows a link
// here, unlike the folder search.
ScanResult scanImpl(const std::string& selection) {
    if (selection.empty()) return outcome(DumpStatus::NotFound, "No file or folder selected.");
    std::error_code ec;
    const fs::file_status st = fs::status(fsPath(selection), ec);
    if (ec || !fs::exists(st))
        return outcome(DumpStatus::NotFound, "Nothing found at \"" + selection + "\". Check the path.");
    const std::string ext = extOf(selection);
    if (fs::is_regular_file(st)) return regularFile(selection, ext, nameOf(selection));
    if (fs::is_directory(st)) {
        // A folder holding Info.plist directly is taken whatever its name; an .app without one is
        // refused rather than searched.
        if (fileExists(fromFsPath(fsPath(selection) / "Info.plist"))) return single(selection, false);
        if (ext == ".app") return outcome(DumpStatus::NotAnApp, kNoInfoPlistSentence);
        return searchFolder(selection);
    }
    // Anything that is neither a regular file nor a folder ends up here, for example a pipe or a
    // device.
    return outcome(DumpStatus::Unreadable, "\"" + selection + "\" is neither a file nor a folder.");
}

// Keeps only the paths, in ranked order; any failure gives an empty list and its sentence is
// dropped.
std::vector<std::string> scanForDumps(const std::string& selection) {
    std::vector<std::string> paths;
    for (const Candidate& c : scanImpl(selection).candidates) paths.push_back(c.path);
    return paths;
}

}  // namespace ov
