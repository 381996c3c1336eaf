// The game program's plain import: straight into the assets folder, no
// identity check; it succeeds only when every file arrived whole.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <SDL3/SDL_log.h>

#include "import/check_internal.h"
#include "import/import_internal.h"
#include "import/source.h"
#include "import/text_util.h"
#include "support/atomic_file.h"
#include "support/atomic_file_os.h"
#include "support/fileio.h"
#include "support/zip.h"

namespace fs = std::filesystem;

namespace ov {

bool writeWholeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = fopenU8(path, "wb");
    if (!f) return false;
    const size_t put = size == 0 ? 0 : std::fwrite(data, 1, size, f);
    const bool flushed = put == size && std::fflush(f) == 0 && atomic_detail::flushToDisk(f);
    const bool closed = std::fclose(f) == 0;
    if (flushed && closed) return true;
    std::error_code ec;
    fs::remove(fsPath(path), ec);
    return false;
}

bool replaceWithBytes(const std::string& path, const uint8_t* data, size_t size) {
    const std::string beside = path + ".tmp";
    std::error_code ec;
    // Whatever sits at the side path goes first (a link is removed, not
    // followed), so the new file is created fresh.
    fs::remove(fsPath(beside), ec);
    if (!writeWholeFile(beside, data, size)) return false;
    if (replaceFile(beside, path, nullptr)) return true;
    fs::remove(fsPath(beside), ec);
    return false;
}

ImportReport importDumpWith(const std::string& source, const std::string& destination, Manifest manifest,
                            const ImportFileSystem& sys) {
    ImportReport report;
    // A complete copy an interrupted import left beside a missing folder
    // stays the one to use: no new folder is started next to it.
    std::string repairSentence;
    if (restoreInterruptedImportWith(destination, manifest, sys.rename, &repairSentence) == Repair::Failed) {
        report.message = repairSentence;
        SDL_Log("import: %s", repairSentence.c_str());
        return report;
    }
    makeDirs(destination);

    const bool folder = dirExists(source);
    ZipArchive zip;
    std::string prefix;
    if (!folder) {
        // Only a regular file is opened: a pipe would block the start-up
        // until something writes to it, and a device would never end.
        if (!fileExists(source)) {
            report.message = "Cannot read " + source + ": cannot open file";
            return report;
        }
        if (!zip.open(source)) {
            report.message = "Cannot read " + source + ": " + zip.error;
            return report;
        }
        for (const ZipArchive::Entry& e : zip.entries) {
            if (e.name.size() > 9 && e.name.compare(0, 8, "Payload/") == 0 && endsWithI(e.name, "/title.png")) {
                prefix = e.name.substr(0, e.name.size() - 9);
                break;
            }
        }
        if (prefix.empty()) {
            report.message = "This archive does not contain Orvanta (" + source + ").";
            return report;
        }
    }

    // Entries over one shared stream are refused, and what the archive may
    // decode in all is bounded, as in the check.
    std::vector<const ZipArchive::Entry*> shared;
    uint64_t budget = 0;
    if (!folder) {
        zip.maxEntryBytes = kMaxGameFileBytes;
        std::vector<const ZipArchive::Entry*> wanted;
        for (const ManifestEntry& row : manifest)
            if (const ZipArchive::Entry* e = zip.find(prefix + std::string(row.name))) {
                wanted.push_back(e);
                budget += std::min<uint64_t>(e->uncompressedSize, kMaxGameFileBytes);
            }
        shared = zip.overlapping(wanted);
        budget = std::min<uint64_t>(4 * budget, IpaSource::kMaxDecodedPerCopy);
    }

    std::string unwritten;  // the first file that could not be written whole
    FileBuffers buffers;
    for (const ManifestEntry& row : manifest) {
        const std::string name(row.name);
        bool got = false;
        if (folder) {
            got = readRegularFile(source + "/" + name, buffers.bytes);
        } else if (const ZipArchive::Entry* e = zip.find(prefix + name)) {
            std::string why;
            got = std::find(shared.begin(), shared.end(), e) == shared.end() && e->uncompressedSize <= budget &&
                  zip.read(*e, buffers.bytes, buffers.scratch, why);
            budget -= std::min(budget, e->uncompressedSize);
        }
        if (!got) {
            report.missing.push_back(name);
            continue;
        }
        const uint8_t* data = buffers.bytes.data();
        const size_t size = buffers.bytes.size();
        switch (digestOutcome(row, data, size)) {
        case FileCheck::Matched: ++report.verified; break;
        case FileCheck::Unverified: ++report.unverified; break;
        default: ++report.differing; break;
        }
        // Written beside the target and moved over it: a link already in the
        // folder is replaced, and what it points to is never touched.
        const std::string target = destination + "/" + name;
        if (replaceWithBytes(target, data, size)) ++report.written;
        else if (unwritten.empty()) unwritten = target;
    }

    report.ok = report.missing.empty() && unwritten.empty();
    if (report.ok && report.unverified > 0) {
        // Without known digests a file is neither verified nor known to differ.
        report.message = "Imported " + std::to_string(report.written) + " files (" +
                         std::to_string(report.unverified) + " cannot be verified, " +
                         std::to_string(report.differing) + " from an unknown version).";
    } else if (report.ok) {
        report.message = "Imported " + std::to_string(report.written) + " files (" +
                         std::to_string(report.verified) + " verified, " + std::to_string(report.differing) +
                         " from an unknown version).";
    } else if (!report.missing.empty()) {
        report.message = "The dump is incomplete: " + std::to_string(report.missing.size()) + " files missing.";
    } else {
        report.message = "Can't write " + unwritten + " (disk full or no permission).";
    }
    SDL_Log("import: %s", report.message.c_str());
    return report;
}

ImportReport importDump(const std::string& source, const std::string& destination) {
    return importDumpWith(source, destination, kManifest);
}

}  // namespace ov
