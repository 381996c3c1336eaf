// The launcher's verified import: stage, check while copying, then swap the
// staging folder in, rolling back when the swap fails. Until the swap the
// assets folder is never touched, so every earlier failure leaves it as it was.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include <SDL3/SDL_log.h>

#include "import/check_internal.h"
#include "import/file_pool.h"
#include "import/import_internal.h"
#include "import/text_util.h"
#include "support/fileio.h"

namespace fs = std::filesystem;

namespace ov {
namespace {

bool systemRename(const std::string& from, const std::string& to, std::string& error) {
    std::error_code ec;
    fs::rename(fsPath(from), fsPath(to), ec);
    if (ec) error = reasonText(ec);
    return !ec;
}

bool systemFreeSpace(const std::string& folder, uint64_t& available) {
    std::error_code ec;
    const fs::space_info info = fs::space(fsPath(folder), ec);
    if (ec || info.available == static_cast<uintmax_t>(-1)) return false;
    available = info.available;
    return true;
}

void removeTree(const std::string& path) {
    std::error_code ec;
    fs::remove_all(fsPath(path), ec);
}

bool existsAny(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(fsPath(path), ec));
}

bool cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(); }

}  // namespace

uint64_t importSpaceNeeded(const Source& source, Manifest manifest) {
    uint64_t bytes = kImportFreeSpaceMargin;
    for (const ManifestEntry& row : manifest)
        bytes += std::min(source.sizeHint(std::string(row.name)), kMaxGameFileBytes);
    return bytes;
}

std::string freeSpaceSentence(const std::string& folder, uint64_t needed) {
    constexpr uint64_t kMiB = 1ull << 20;
    return "Not enough free disk space in " + folder + " (" + std::to_string((needed + kMiB - 1) / kMiB) +
           " MB needed).";
}

ImportFileSystem systemImportFileSystem() {
    ImportFileSystem fs;
    fs.rename = systemRename;
    fs.freeSpace = systemFreeSpace;
    return fs;
}

ImportReport importDumpCheckedWith(const std::string& source, const std::string& destination, bool allowUnknown,
                                   const ImportProgress& progress, const std::atomic<bool>* cancel,
                                   Manifest manifest, const ImportFileSystem& sys, ContentCheck content) {
    ImportReport report;
    // Whatever becomes of this import, a folder an earlier one left complete
    // is not lost: when it cannot be put back, nothing may go on to replace
    // or remove it.
    std::string repairSentence;
    if (restoreInterruptedImportWith(destination, manifest, sys.rename, &repairSentence) == Repair::Failed) {
        report.message = repairSentence;
        SDL_Log("import: %s", repairSentence.c_str());
        return report;
    }
    DumpCheck check;
    std::unique_ptr<Source> reader;
    if (!openChecked(source, reader, check, manifest)) {
        report.message = check.message;
        logCheck(check);
        return report;
    }

    const std::string D = trimTrailingSeparators(destination);
    const std::string T = D + ".tmp";
    const std::string O = D + ".old";
    std::string B = fromFsPath(fsPath(D).parent_path());
    if (B.empty()) {
        std::error_code ec;
        B = fromFsPath(fs::current_path(ec));
    }
    {
        std::error_code ec;
        fs::create_directories(fsPath(B), ec);
    }
    uint64_t available = 0;
    const uint64_t needed = importSpaceNeeded(*reader, manifest);
    if (sys.freeSpace(B, available) && available < needed) {
        report.message = freeSpaceSentence(B, needed);
        return report;
    }
    // The swap deletes and moves these folders whole: refuse before touching
    // anything when one of them holds something the import did not put there.
    for (const std::string* folder : {&D, &T, &O}) {
        std::string sentence;
        if (!holdsOnlyImportFiles(*folder, manifest, &sentence)) {
            report.message = sentence;
            SDL_Log("import: %s", sentence.c_str());
            return report;
        }
    }

    auto refuse = [&](const std::string& sentence) {
        report.ok = false;
        report.written = 0;
        report.message = sentence;
        SDL_Log("import: %s", sentence.c_str());
        return report;
    };
    auto fail = [&](const std::string& sentence) {
        removeTree(T);
        return refuse(sentence);
    };
    // A failed move keeps the whole, marked staging folder when neither the
    // assets folder nor the one set aside is complete: it is then the only
    // complete copy, which the next start or import puts in place.
    auto failSwap = [&](const std::string& sentence) {
        if (holdsAllFiles(D, manifest) || holdsAllFiles(O, manifest)) return fail(sentence);
        return refuse(sentence);
    };

    // A whole staging folder an earlier import left may be the last complete
    // copy: it goes in place before the staging folder is cleared.
    if (putWholeStagingInPlace(D, manifest, sys.rename, &repairSentence) == Repair::Failed)
        return refuse(repairSentence);
    removeTree(T);
    {
        std::error_code ec;
        fs::create_directories(fsPath(T), ec);
        if (!dirExists(T)) {
            report.message = ec ? "Can't create the folder " + T + ": " + reasonText(ec) + "."
                                : "Can't create the folder " + T + ".";
            return report;
        }
    }

    const int32_t total = static_cast<int32_t>(manifest.size());
    std::vector<std::string> unreadable;
    std::vector<StagedFile> staged;
    // Files are read, digested and written into staging on a few threads;
    // this thread reports progress and counts the outcomes in manifest order.
    struct Copied {
        FileOutcome outcome;
        bool written = false;
        uint64_t size = 0;  // bytes written
    };
    const Source& from = *reader;
    // Held so that it can be ended (its threads joined) before a failure
    // removes the staging folder the workers write into.
    std::optional<FilePool<Copied>> pool;
    pool.emplace(
        manifest.size(),
        [&](size_t i, FileBuffers& buffers) {
            Copied c;
            if (cancelled(cancel)) return c;
            c.outcome = inspectFile(from, manifest[i], buffers, content);
            if (c.outcome.kind == FileCheck::Matched || c.outcome.kind == FileCheck::Differing ||
                c.outcome.kind == FileCheck::Unverified) {
                c.written = writeWholeFile(T + "/" + std::string(manifest[i].name), buffers.bytes.data(),
                                           buffers.bytes.size());
                c.size = buffers.bytes.size();
            }
            return c;
        },
        cancel, largestFirst(from, manifest));
    for (size_t i = 0; i < manifest.size(); ++i) {
        const ManifestEntry& row = manifest[i];
        const std::string name(row.name);
        if (cancelled(cancel)) {
            pool.reset();
            return fail("Import cancelled. Nothing was changed.");
        }
        if (progress) progress(static_cast<int32_t>(i), total, name);
        const Copied* got = pool->wait(i);
        if (!got) {
            pool.reset();
            return fail("Import cancelled. Nothing was changed.");
        }
        countFile(row, got->outcome, check, unreadable);
        if (got->outcome.kind == FileCheck::Absent || got->outcome.kind == FileCheck::Unreadable) {
            report.missing.push_back(name);
            continue;
        }
        if (got->outcome.kind == FileCheck::Matched) ++report.verified;
        else if (got->outcome.kind == FileCheck::Unverified) ++report.unverified;
        else ++report.differing;
        if (!got->written) {
            pool.reset();
            return fail("Can't write " + T + "/" + name + " (disk full or no permission).");
        }
        ++report.written;
        staged.push_back({name, got->size});
    }
    pool.reset();

    finishCheck(check, unreadable);
    logCheck(check);
    if (check.status == DumpStatus::Incomplete || check.status == DumpStatus::Unreadable ||
        (check.status == DumpStatus::UnknownVersion && !allowUnknown))
        return fail(check.message);
    if (cancelled(cancel)) return fail("Import cancelled. Nothing was changed.");
    if (progress) progress(total, total, std::string());

    // Every staged file is on disk; the mark, written last, says so to a
    // start-up that finds the staging folder after a kill or a power cut.
    if (!writeStagedMark(T, staged))
        return fail("Can't write " + T + "/" + kStagedMarkName + " (disk full or no permission).");

    // The swap keeps one complete copy at every step. The copy to fall back
    // on is the assets folder; only when that is broken while a complete
    // folder an earlier swap left aside is there, is the aside one kept
    // instead (the broken one would be replaced anyway).
    if (existsAny(D) && !holdsAllFiles(D, manifest) && holdsAllFiles(O, manifest)) removeTree(D);
    else removeTree(O);
    std::string error;
    if (existsAny(D)) {
        if (!sys.rename(D, O, error))
            return failSwap("Can't replace " + D + " (" + error + "). Close the game if it is running and try again.");
    }
    if (!sys.rename(T, D, error)) {
        std::string backError;
        if (existsAny(O) && !sys.rename(O, D, backError)) {
            // The earlier copy stays where it is; the next import or start
            // puts it (or the staged one, when only that is complete) in
            // place once nothing holds it.
            return failSwap("Can't move the files into " + D + " (" + error +
                            "). The earlier game files are kept in " + O + "; close programs that may hold files in " +
                            D + " or " + O + " and try again.");
        }
        return failSwap("Can't move the files into " + D + " (" + error + ").");
    }
    {
        std::error_code ec;
        fs::remove(fsPath(D + "/" + kStagedMarkName), ec);
    }
    removeTree(O);

    report.ok = true;
    if (check.status == DumpStatus::Verified) {
        report.message = "Imported " + std::to_string(report.written) + " files (Orvanta " +
                         (check.version.empty() ? std::string("(no version)") : check.version) + ", verified).";
    } else if (check.differingNames.empty()) {
        report.message = "Imported " + std::to_string(report.written) + " files (Orvanta " +
                         (check.version.empty() ? std::string("(no version)") : check.version) +
                         "; this build cannot verify copies).";
    } else {
        report.message = "Imported " + std::to_string(report.written) + " files from an unverified version (" +
                         std::to_string(report.differing) + " differ from Orvanta " + std::string(kKnownVersion) +
                         ").";
    }
    SDL_Log("import: %s -> %s: %s", check.path.c_str(), D.c_str(), report.message.c_str());
    return report;
}

ImportReport importDumpChecked(const std::string& source, const std::string& destination, bool allowUnknown,
                               const ImportProgress& progress, const std::atomic<bool>* cancel, ContentCheck content) {
    return importDumpCheckedWith(source, destination, allowUnknown, progress, cancel, kManifest,
                                 systemImportFileSystem(), content);
}

}  // namespace ov
