#pragma once
// Importing a copy: its 47 manifest files go, flat and under their manifest
// names, into the assets folder, which belongs to the import and holds nothing
// else. All calls are synchronous and touch no shared state.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "import/content_check.h"

namespace ov {

struct ImportReport {
    bool ok = false;                   // the import succeeded
    int32_t written = 0;               // files written whole
    int32_t verified = 0;              // files read whose digest matched
    int32_t differing = 0;             // files read whose digest differed
    int32_t unverified = 0;            // files read that no known digest could confirm
    std::vector<std::string> missing;  // files absent or unreadable, manifest order
    std::string message;               // the sentence for the user, also on failure
};

// Called on the importing thread with (files done, total, current name):
// (i, 47, name) before each file, (47, 47, "") before the swap. Must return quickly.
using ImportProgress = std::function<void(int32_t done, int32_t total, const std::string& name)>;

// The launcher's import. Checks the copy while copying it into destination +
// ".tmp", then swaps that folder in through destination + ".old", restoring the
// old folder when the swap fails: at every step one complete copy is kept,
// and a staging folder that is the only complete one is kept whole for the
// next start. Refused, with nothing removed, when the destination is missing
// and the complete copy an interrupted import left beside it cannot be moved
// back; a whole staging folder it left beside a destination that lacks files
// takes the destination's place first, and the import is refused when it
// cannot.
// Refuses Incomplete and Unreadable copies, and an unknown version unless
// `allowUnknown`. Needs the copy's size and a margin free beside the
// destination. `cancel` (may be null) is read before each file and before the
// swap; a set flag ends with "Import cancelled. Nothing was changed.". Never
// deletes or moves a folder that holds anything but the import's own files.
// Nothing is left half-written in the destination. Files are checked as by
// verifyDump, `content` (may be null) included.
ImportReport importDumpChecked(const std::string& source, const std::string& destination, bool allowUnknown,
                               const ImportProgress& progress, const std::atomic<bool>* cancel,
                               ContentCheck content = nullptr);

// The game program's import at start-up: copies straight into the destination
// from an .app folder or a zip archive, without an identity check. ok only when
// all 47 files were read and written whole; a file that could not be written
// whole is removed again and named in the message. Refused, as the launcher's
// import, when the destination is missing and a complete copy beside it
// cannot be moved back.
ImportReport importDump(const std::string& source, const std::string& destination);

// Deletes the manifest files from `folder` with the leftovers and system
// files the import may remove (other files stay), the import's
// staging and previous folders when they hold only the import's files, and the
// folder itself when it is then empty. False when a deletion failed or the
// folder text is empty.
bool removeImported(const std::string& folder);

// An import killed between moving the old folder aside and moving the new one
// in leaves no `folder`, while a complete import lies beside it. When nothing
// exists at `folder`, puts `folder` + ".old" back when it is complete, else
// finishes `folder` + ".tmp" when the import finished writing it whole
// (either only when it holds nothing but the import's files), with a log
// line. True when one was put in place. A staging folder that was cut short
// is never put in place, and is left for the next import to clear. When
// `folder` stays missing for either reason (cut short, or the move failed),
// `problem` (may be null) gets a sentence for the user that says what to do.
bool restoreInterruptedImport(const std::string& folder, std::string* problem = nullptr);

// All 47 manifest files exist in `folder` as regular files; the absent names
// are appended to `missing` (may be null) in manifest order.
bool assetsComplete(const std::string& folder, std::vector<std::string>* missing = nullptr);

// Sum of the sizes of the manifest files in `folder`; unreadable sizes add 0.
uint64_t importedSize(const std::string& folder);

}  // namespace ov
