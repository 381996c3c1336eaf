#pragma once
// The steps of a check that the search and the imports share. Internal to the
// import module: other modules use dump_check.h and import.h.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "import/dump_check.h"
#include "import/manifest.h"
#include "import/source.h"
#include "support/fileio.h"
#include "support/plist.h"
#include "support/zip.h"

namespace ov {

// A real Info.plist is a few KiB; the copy's is refused unread beyond this,
// before the parser sees it.
constexpr uint64_t kMaxInfoPlistBytes = 4ull << 20;

// What the selection scan and the readers both say of a folder without its
// Info.plist, and of an archive that does not open.
inline constexpr const char* kNoInfoPlistSentence =
    "This folder has no Info.plist, so it is not a complete iOS app. Select the whole orvanta.app folder or the .ipa.";
std::string damagedIpaSentence(const std::string& zipError);

// A DirSource for an existing folder, else an IpaSource. Nothing is opened yet.
std::unique_ptr<Source> makeSource(const std::string& path);

// Reads and parses the app's Info.plist; the top value must be a dictionary.
bool readInfo(Source& source, PlistValue& info, DumpStatus& status, std::string& error);

// Resolves the input to its best candidate, opens it and checks its identity.
// True when the app is the game and `source` is open for the per-file loop.
// `manifest` gives the row count recorded in check.total.
bool openChecked(const std::string& input, std::unique_ptr<Source>& source, DumpCheck& check,
                 Manifest manifest);

// Status and sentence from the counts and lists (unreadable files precede
// absent files, which precede differing ones). `unreadable` holds one
// "name (reason)" text per file. A complete copy with unverified files and
// none differing is an unknown version whose sentence says that this build
// cannot verify it.
void finishCheck(DumpCheck& check, const std::vector<std::string>& unreadable);

// How one manifest file of an open copy fared. Unverified: read, but the
// manifest has no digest for it, so it neither matches nor differs.
enum class FileCheck { Absent, Unreadable, Matched, Differing, Unverified };

struct FileOutcome {
    FileCheck kind = FileCheck::Absent;
    std::string reason;  // why an Unreadable file could not be read
};

// Looks one manifest row up in the copy, reads and digests it; a file that
// does not match goes through `content` (may be null), and one the game could
// not use is Unreadable with its reason. After Matched, Differing or
// Unverified buffers.bytes holds the whole file. Thread-safe for an open
// source, each thread with its own buffers.
FileOutcome inspectFile(const Source& source, const ManifestEntry& row, FileBuffers& buffers,
                        ContentCheck content = nullptr);

// What the digest says of a file read whole: Matched, Differing, or Unverified
// for a row without a digest. The executable differs without one as well when
// it has no data segment: the known version has one.
FileCheck digestOutcome(const ManifestEntry& row, const uint8_t* data, size_t size);

// Counts one outcome in `check`: absent files in missing and missingNames,
// unreadable ones in missing with "name (reason)" appended to `unreadable`,
// the rest in ok, in unverified, or in differing and differingNames. Called
// in manifest order.
void countFile(const ManifestEntry& row, const FileOutcome& outcome, DumpCheck& check,
               std::vector<std::string>& unreadable);

// The "dump: " log lines of a finished check.
void logCheck(const DumpCheck& check);

// "Payload/<X>.app/" of the first "Payload/<X>.app/Info.plist" entry (X without
// '/'), or empty.
std::string ipaAppPrefix(const ZipArchive& zip);

// The file opens as a zip archive and holds an app folder.
bool ipaLooksValid(const std::string& path);

// -1: not a little-endian Mach-O image; 0: no encryption command; else its cryptid.
int32_t sliceCryptId(const uint8_t* data, size_t size);

// A thin image with cryptid > 0, or a fat file with such a slice among its
// first 16 records.
bool executableEncrypted(const std::vector<uint8_t>& bytes);

// verifyDump against any manifest (the product's, or one built in a test).
DumpCheck verifyDumpWith(const std::string& path, Manifest manifest, ContentCheck content = nullptr);

// Reads a regular file (links followed) of at most `maxBytes`. False for
// anything else, with `out` empty and, when given, `reason` set to "file too
// large" or "permission denied or in use".
bool readRegularFile(const std::string& path, ByteBuffer& out, std::string* reason = nullptr,
                     uint64_t maxBytes = kMaxGameFileBytes);

// The digest test over bytes in memory (see manifestHashMatches).
bool manifestHashMatches(const ManifestEntry& entry, const uint8_t* data, size_t size);

}  // namespace ov
