#pragma once
// Checking a user's copy of the iPhone app (an .ipa or an extracted .app
// folder): is it the game, and are its 47 known files intact?
//
// Every call builds its own reader and record; nothing is shared, so checks
// may run on any thread, several at once. Expected failures are a status and
// one sentence for the user in the record, never an exception.
#include <cstdint>
#include <string>
#include <vector>

#include "import/content_check.h"
#include "import/manifest.h"

namespace ov {

enum class DumpStatus : int32_t {
    Verified = 0,        // the game, and all 47 files match their digests
    UnknownVersion = 1,  // the game, all files read, at least one digest differs or none is known
    NotOrvanta = 2,      // an iPhone app with another bundle identifier
    NotAnApp = 3,        // not a complete iPhone app, or not a copy at all
    Incomplete = 4,      // manifest files are absent
    Compressed = 5,      // the selection is, or only holds, archives without an app
    Unreadable = 6,      // a file, the archive or Info.plist cannot be read or is damaged
    NotFound = 7,        // nothing selected, nothing at the path, nothing found
};

// The log name ("Verified", ...); "?" for any other value.
const char* toString(DumpStatus status);

struct DumpCheck {
    DumpStatus status = DumpStatus::NotFound;
    std::string message;     // the sentence for the user; empty until an outcome is known
    std::string path;        // the copy examined: the selection's first candidate, else the input
    std::string bundleId;    // CFBundleIdentifier; empty until Info.plist was read
    std::string version;     // CFBundleVersion, else CFBundleShortVersionString
    bool encrypted = false;  // the executable carries App Store encryption
    int32_t total = 0;       // manifest rows: 47 as soon as a check starts
    int32_t ok = 0;          // files read whose digest matched
    int32_t missing = 0;     // files absent plus files present but unreadable
    int32_t differing = 0;   // files read whose digest differed
    int32_t unverified = 0;  // files read that no known digest could confirm: found, not verified
    std::vector<std::string> missingNames;    // absent files, manifest order
    std::vector<std::string> differingNames;  // differing files, manifest order
};

// The full check of a file or folder as the user selected it or a search found
// it: finds the best copy inside the selection, reads its Info.plist, checks
// the bundle identifier, notes the version and App Store encryption, then reads
// and digests every manifest file. A file that does not match a known digest
// goes through `content` (may be null) and counts as unreadable when the game
// could not use it. Writes the "dump: " log lines of the result.
DumpCheck verifyDump(const std::string& path, ContentCheck content = nullptr);

// The digest test of one file: for the executable's row the digest is taken
// over its data segment (no segment: false), otherwise over the bytes.
bool manifestHashMatches(const ManifestEntry& entry, const std::vector<uint8_t>& bytes);

// True when `text` ends with `suffix`, comparing after ASCII lower-casing.
bool endsWithI(const std::string& text, const std::string& suffix);

}  // namespace ov
