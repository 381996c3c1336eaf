// The wizard's texts and step facts (pure).
#include "wizard/WizardText.h"

#include <cstdio>

#include "shell/path_text.h"

namespace ol {

// The switch covers the listed statuses; "?" is returned for any value outside them.
const char* wizardStatusWord(ov::DumpStatus s) {
    switch (s) {
        case ov::DumpStatus::Verified: return "orvanta recognised";
        case ov::DumpStatus::UnknownVersion: return "unknown version";
        case ov::DumpStatus::NotOrvanta: return "this is not orvanta";
        case ov::DumpStatus::NotAnApp: return "not an iphone app";
        case ov::DumpStatus::Incomplete: return "files are missing";
        case ov::DumpStatus::Compressed: return "packed archive";
        case ov::DumpStatus::Unreadable: return "cannot read it";
        case ov::DumpStatus::NotFound: return "nothing found";
    }
    return "?";
}

// All three conditions must hold: an unknown version, no file names known to differ, and at least
// one file left unverified.
bool unverifiableCopy(const ov::DumpCheck& check) {
    return check.status == ov::DumpStatus::UnknownVersion && check.differingNames.empty() && check.unverified > 0;
}

const char* resultWord(const ov::DumpCheck& check) {
    return unverifiableCopy(check) ? "cannot verify it" : wizardStatusWord(check.status);
}

const char* importAnywayHelp(const ov::DumpCheck& check) {
    return unverifiableCopy(check) ? "Imports this copy, which this build cannot verify."
                                   : "Imports this copy although it differs from the known version.";
}

// Steps 0 to 6 map onto five stars, and steps 1 to 3 share stage 1. A step outside 0 to 6 gives
// stage 0 instead of reading past the table.
int wizardStage(int step) {
    static const int stages[] = {0, 1, 1, 1, 2, 3, 4};
    return step >= 0 && step <= 6 ? stages[step] : 0;
}

// Steps 1 to 3 share one title. A step outside the table gives an empty title.
const char* wizardTitle(int step) {
    static const char* const titles[] = {"welcome",   "find your copy", "find your copy", "find your copy",
                                         "importing", "quick setup",    "all set"};
    return step >= 0 && step <= 6 ? titles[step] : "";
}

namespace {
// The last component of a path, either separator, trailing separators ignored.
std::string lastComponent(std::string p, std::string* parent) {
    while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
    // Trailing separators are stripped first, but a lone "/" is kept. For example,
    // "C:/games/x.ipa/" becomes "C:/games/x.ipa", cut at 8: parent "C:/games", name "x.ipa".
    const size_t cut = p.find_last_of("/\\");
    // A path with no separator has an empty parent.
    if (parent) *parent = cut == std::string::npos ? std::string() : p.substr(0, cut);
    return cut == std::string::npos ? p : p.substr(cut + 1);
}
}  // namespace

std::string candidateRowText(const std::string& path) {
    std::string parentPath;
    const std::string name = lastComponent(path, &parentPath);
    // A copy in a drive's root ("C:/x.ipa") or in "/" has no parent name.
    const bool root = parentPath.empty() || (parentPath.size() == 2 && parentPath[1] == ':');
    const std::string parent = root ? std::string() : lastComponent(parentPath, nullptr);
    // For example, "/home/u/Downloads/orvanta.ipa" gives "orvanta.ipa  (Downloads)", with the name
    // cut to 28 bytes and the folder to 16.
    std::string row = shortPath(name, 28);
    if (!parent.empty()) row += "  (" + shortPath(parent, 16) + ")";
    return row;
}

std::string importSubtitle(const ov::DumpCheck& check) {
    // Without a file count, a generic subtitle is used instead of a version and totals.
    if (check.total <= 0) return "copying the game's pictures and sounds";
    char buf[160];
    // An empty version is shown as "1.0".
    const char* version = check.version.empty() ? "1.0" : check.version.c_str();
    // Files that no digest could check are not "ok", nor do they differ.
    if (unverifiableCopy(check))
        std::snprintf(buf, sizeof buf, "orvanta %s found (%d files; this build cannot verify them)", version,
                      int(check.ok + check.unverified));
    else
        std::snprintf(buf, sizeof buf, "orvanta %s recognised (%d/%d files ok)", version, int(check.ok),
                      int(check.total));
    // `snprintf` cuts the subtitle to at most 159 characters plus the terminator.
    return buf;
}

std::string importFileLine(int done, int total, const std::string& file) {
    // With no total, the file line stays empty instead of showing "0 / 0".
    if (total <= 0) return "";
    return std::to_string(done) + " / " + std::to_string(total) + "   " + file;
}

std::string setupSummary(int written, bool verified, bool unverifiable) {
    // Verified takes precedence: the unverifiable wording is only used when `verified` is false.
    const char* tail = verified       ? " and verified."
                       : unverifiable ? " (this build cannot verify them)."
                                      : " (unverified version).";
    return std::to_string(written) + " files imported" + tail;
}

// Any mode other than "windowed" maps to 2. A windowed scale above 2 maps to 1, and a scale of 2
// or less maps to 0.
int setupDisplayChoice(const std::string& mode, int windowScale) {
    if (mode != "windowed") return 2;
    return windowScale > 2 ? 1 : 0;
}

}  // namespace ol
