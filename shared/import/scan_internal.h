#pragma once
// The pieces of the searches, internal to the import module.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "import/dump_scan.h"

namespace ov {

constexpr int32_t kScanVisitCap = 50000;

// Classifies a selection; a ranked candidate list, or a status and a sentence.
ScanResult scanImpl(const std::string& selection);

// Depth-first search of one folder, entries in sorted order; see dump_scan.h.
void scanDir(const std::string& folder, int depth, ScanState& state);

// Scores each candidate (game's bundle id 100, name with the game's word 10,
// archive 1) and sorts them, higher first, keeping the order of equal scores.
// Each candidate's bundle identifier is kept in it. `known` (may be null)
// holds identifiers already read, by candidateKey(), and receives the new
// ones, so a search over several roots reads each Info.plist once.
void rank(std::vector<Candidate>& candidates, std::map<std::string, std::string>* known = nullptr);

// An entry the searches never go through: a symbolic link, and on Windows also
// a junction or another reparse point that stands for something elsewhere
// (the standard library reports those as plain files and folders there).
bool isLink(const std::filesystem::directory_entry& entry);

// CFBundleIdentifier of a copy's Info.plist; empty when it cannot be read.
std::string peekBundleId(const std::string& path);

namespace scan_seam {
// Called with the copy's path each time peekBundleId reads an Info.plist, so
// tests can count the reads; null (the default) for none.
void setInfoReadObserver(void (*observer)(const std::string& path));
}  // namespace scan_seam

// The places the searches look at beyond their arguments. The defaults ask the
// system; tests give folders of their own so the real home is never searched.
struct SearchPlaces {
    // The current working folder; empty when it cannot be had.
    std::string (*currentFolder)() = nullptr;
    // The user's Downloads, Desktop and Documents folders, in this order.
    std::vector<std::string> (*userFolders)() = nullptr;
};
SearchPlaces systemSearchPlaces();

std::vector<std::string> autoDetectDumpsIn(const std::string& startDir, const std::string& remembered,
                                           const SearchPlaces& places);
std::vector<std::string> findDumpsIn(const std::string& hint, const std::string& programFolder,
                                     const SearchPlaces& places);

// The key that tells two paths of one copy apart from two copies: the path made
// absolute and canonical as far as it exists, ASCII lower-cased.
std::string candidateKey(const std::string& path);

// `folder` and up to three of its parents, stopping at the root or an empty path.
std::vector<std::string> folderAndParents(const std::string& folder);

}  // namespace ov
