// The check of a copy: identity (Info.plist, bundle identifier, version,
// encryption), then every manifest file's digest.
#include "import/dump_check.h"

#include <algorithm>
#include <thread>

#include <SDL3/SDL_log.h>

#include "import/check_internal.h"
#include "import/file_pool.h"
#include "import/scan_internal.h"
#include "import/text_util.h"
#include "support/macho.h"
#include "support/sha256.h"

namespace ov {

const char* toString(DumpStatus status) {
    switch (status) {
        case DumpStatus::Verified: return "Verified";
        case DumpStatus::UnknownVersion: return "UnknownVersion";
        case DumpStatus::NotOrvanta: return "NotOrvanta";
        case DumpStatus::NotAnApp: return "NotAnApp";
        case DumpStatus::Incomplete: return "Incomplete";
        case DumpStatus::Compressed: return "Compressed";
        case DumpStatus::Unreadable: return "Unreadable";
        case DumpStatus::NotFound: return "NotFound";
    }
    return "?";
}

// For the row named kExecutableName the bytes are copied into a vector and only the segment
// extractDataSegment returns is hashed. Every other row is hashed whole. The comparison is of
// text, so entry.sha256 must be in exactly the form Sha256::hexOf returns. A failed extraction
// counts as a mismatch, not as an error.
bool manifestHashMatches(const ManifestEntry& entry, const uint8_t* data, size_t size) {
    if (entry.name == kExecutableName) {
        std::vector<uint8_t> segment;
        if (!extractDataSegment(std::vector<uint8_t>(data, data + size), segment)) return false;
        return Sha256::hexOf(segment.data(), segment.size()) == entry.sha256;
    }
    return Sha256::hexOf(data, size) == entry.sha256;
}

bool manifestHashMatches(const ManifestEntry& entry, const std::vector<uint8_t>& bytes) {
    return manifestHashMatches(entry, bytes.data(), bytes.size());
}

// With a recorded digest the row is Matched or Differing. Without one, the executable row still
// has to yield a segment: when none can be extracted it is Differing, and when one is found it is
// Unverified. Every other row without a digest is Unverified.
FileCheck digestOutcome(const ManifestEntry& row, const uint8_t* data, size_t size) {
    if (!row.sha256.empty()) return manifestHashMatches(row, data, size) ? FileCheck::Matched : FileCheck::Differing;
    if (row.name == kExecutableName) {
        std::vector<uint8_t> segment;
        if (!extractDataSegment(std::vector<uint8_t>(data, data + size), segment)) return FileCheck::Differing;
    }
    return FileCheck::Unverified;
}

// Returns true only when Info.plist was read within kMaxInfoPlistBytes, parsed, and its top level
// is a dictionary. Every failure sets status to Unreadable and fills error. A parse that fails
// without giving a reason is worded as "not a dictionary".
bool readInfo(Source& source, PlistValue& info, DumpStatus& status, std::string& error) {
    FileBuffers buffers;
    std::string reason;
    // Read with a limit of its own: a real Info.plist is a few KiB.
    if (!source.read("Info.plist", buffers, reason, kMaxInfoPlistBytes)) {
        status = DumpStatus::Unreadable;
        error = "The app's Info.plist can't be read (" + reason + ").";
        return false;
    }
    std::string parseError;
    if (!parsePlist(buffers.bytes.data(), buffers.bytes.size(), info, &parseError) || info.type != PlistValue::Dict) {
        status = DumpStatus::Unreadable;
        error = "The app's Info.plist is damaged (" + (parseError.empty() ? std::string("not a dictionary") : parseError) +
                "). Copy the dump again.";
        return false;
    }
    return true;
}

// Each size is fetched once, before sorting, so the comparator does no reads. stable_sort keeps
// manifest order among equal sizes: hints [10, 30, 10] give the order [1, 0, 2].
std::vector<size_t> largestFirst(const Source& source, Manifest manifest) {
    std::vector<uint64_t> sizes(manifest.size());
    std::vector<size_t> order(manifest.size());
    for (size_t i = 0; i < manifest.size(); ++i) {
        order[i] = i;
        sizes[i] = source.sizeHint(std::string(manifest[i].name));
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a] > sizes[b]; });
    return order;
}

// hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1. An 8-core
// machine gets 4 workers.
size_t fileWorkerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<size_t>(cores, 1, 4);
}

// Sets total first, so even a refused check reports the row count. The steps run in order: scan
// the selection, take its first candidate, open it, read Info.plist, check the bundle identifier,
// then look at the executable. Each refusal returns false with status and message set. On success
// the status is left for the caller to settle.
bool openChecked(const std::string& input, std::unique_ptr<Source>& source, DumpCheck& check, Manifest manifest) {
    check.total = static_cast<int32_t>(manifest.size());
    ScanResult scan = scanImpl(input);
    if (scan.candidates.empty()) {
        check.status = scan.status;
        check.message = scan.message;
        check.path = input;
        return false;
    }
    check.path = scan.candidates.front().path;
    source = makeSource(check.path);

    // Unreadable is what is reported when open or readInfo fails without choosing another status.
    DumpStatus status = DumpStatus::Unreadable;
    std::string error;
    PlistValue info;
    if (!source->open(status, error) || !readInfo(*source, info, status, error)) {
        check.status = status;
        check.message = error;
        return false;
    }
    check.bundleId = info.str("CFBundleIdentifier");
    check.version = info.str("CFBundleVersion");
    if (check.version.empty()) check.version = info.str("CFBundleShortVersionString");

    if (check.bundleId.empty()) {
        check.status = DumpStatus::NotAnApp;
        check.message = "This app's Info.plist has no bundle identifier, so it is not a proper iOS app. "
                        "Select Orvanta's .ipa or orvanta.app.";
        return false;
    }
    // The user sees a display name, else the bundle name, next to the identifier, e.g. "Name, id".
    // With no name at all they see only the identifier.
    if (check.bundleId != kBundleId) {
        std::string name = info.str("CFBundleDisplayName");
        if (name.empty()) name = info.str("CFBundleName");
        const std::string found = name.empty() ? check.bundleId : name + ", " + check.bundleId;
        check.status = DumpStatus::NotOrvanta;
        check.message = "This app is not Orvanta (found: " + found + "). Select Orvanta's .ipa or orvanta.app.";
        return false;
    }

    // The executable's name comes from the user's file: only a bare name
    // inside the app is read, never a path that leads elsewhere.
    const std::string exe = info.str("CFBundleExecutable");
    // encrypted stays false when the name is not a plain file name, is not in the copy, or cannot
    // be read. None of these refuses the check.
    if (isPlainFileName(exe) && source->has(exe)) {
        FileBuffers buffers;
        std::string reason;
        if (source->read(exe, buffers, reason, kMaxGameFileBytes))
            check.encrypted = executableEncrypted(buffers.bytes.toVector());
    }
    return true;
}

// The checks run in order: absent, then unreadable, then digest. out.reason is filled by the
// failing read or by the content check. buffers belong to the calling worker and are reused for
// its next file, so callers must use the bytes before the next call.
FileOutcome inspectFile(const Source& source, const ManifestEntry& row, FileBuffers& buffers, ContentCheck content) {
    FileOutcome out;
    const std::string name(row.name);
    if (!source.has(name)) {
        out.kind = FileCheck::Absent;
        return out;
    }
    if (!source.read(name, buffers, out.reason, kMaxGameFileBytes)) {
        out.kind = FileCheck::Unreadable;
        return out;
    }
    out.kind = digestOutcome(row, buffers.bytes.data(), buffers.bytes.size());
    // A known digest proves the file; anything else could be damaged inside
    // an archive whose checksums are intact, which only decoding shows.
    if (out.kind != FileCheck::Matched && content &&
        !content(row.name, buffers.bytes.data(), buffers.bytes.size(), out.reason))
        out.kind = FileCheck::Unreadable;
    return out;
}

// An unreadable file counts toward missing, but its name and reason go into `unreadable`, not
// missingNames. Unverified files are only counted.
void countFile(const ManifestEntry& row, const FileOutcome& outcome, DumpCheck& check,
               std::vector<std::string>& unreadable) {
    const std::string name(row.name);
    switch (outcome.kind) {
    case FileCheck::Absent:
        ++check.missing;
        check.missingNames.push_back(name);
        break;
    case FileCheck::Unreadable:
        ++check.missing;
        unreadable.push_back(name + " (" + outcome.reason + ")");
        break;
    case FileCheck::Matched:
        ++check.ok;
        break;
    case FileCheck::Differing:
        ++check.differing;
        check.differingNames.push_back(name);
        break;
    case FileCheck::Unverified:
        ++check.unverified;
        break;
    }
}

// One summary line, then one line per differing and per missing name. Unreadable names are not
// listed here.
void logCheck(const DumpCheck& c) {
    SDL_Log("dump: %s [%s] %s", c.path.c_str(), toString(c.status), c.message.c_str());
    for (const std::string& n : c.differingNames) SDL_Log("dump:   differs: %s", n.c_str());
    for (const std::string& n : c.missingNames) SDL_Log("dump:   missing: %s", n.c_str());
}

// The pool gets no cancel flag, so a null outcome can only come from a stop. Outcomes are counted
// in manifest order whatever order the workers finish in. finishCheck then receives the counts and
// the unreadable list.
DumpCheck verifyDumpWith(const std::string& path, Manifest manifest, ContentCheck content) {
    DumpCheck check;
    std::unique_ptr<Source> source;
    if (!openChecked(path, source, check, manifest)) {
        logCheck(check);
        return check;
    }
    std::vector<std::string> unreadable;
    // A single file's failure never stops the loop. The files are read and
    // digested on a few threads; their outcomes count in manifest order.
    const Source& reader = *source;
    // The lambda holds reader, manifest and content by reference. This works because the pool is
    // declared after them and is destroyed, joining its threads, before they go out of scope.
    FilePool<FileOutcome> pool(
        manifest.size(),
        [&](size_t i, FileBuffers& buffers) { return inspectFile(reader, manifest[i], buffers, content); },
        nullptr, largestFirst(reader, manifest));
    // wait must be called for rows in ascending order. It returns as soon as row i is done, even
    // when later rows are still running.
    for (size_t i = 0; i < manifest.size(); ++i) {
        const FileOutcome* outcome = pool.wait(i);
        if (outcome) countFile(manifest[i], *outcome, check, unreadable);
    }
    finishCheck(check, unreadable);
    logCheck(check);
    return check;
}

DumpCheck verifyDump(const std::string& path, ContentCheck content) { return verifyDumpWith(path, kManifest, content); }

}  // namespace ov
