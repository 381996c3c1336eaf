#pragma once
// The verified import with its file-system calls open to tests (the rename of
// the swap and the free-space query), and the guard that keeps the import from
// deleting folders it did not make. Internal to the import module.
#include <atomic>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "import/import.h"
#include "import/manifest.h"
#include "import/source.h"

namespace ov {

// Staging holds the whole copy beside the old folder: it needs the copy's
// bytes plus this margin for the file system's rounding of 47 files, the
// folder entries and the logs and settings written meanwhile.
constexpr uint64_t kImportFreeSpaceMargin = 4ull << 20;

// The free space the import of these files asks for: their sizes as the copy
// states them (each at most what the import reads of one file) plus the margin.
uint64_t importSpaceNeeded(const Source& source, Manifest manifest);

// "Not enough free disk space in <folder> (N MB needed)." with N in MiB, rounded up.
std::string freeSpaceSentence(const std::string& folder, uint64_t needed);

// Moves a folder; false with the system's reason in `error`.
using FolderRename = bool (*)(const std::string& from, const std::string& to, std::string& error);

struct ImportFileSystem {
    FolderRename rename = nullptr;
    // Bytes available in `folder`; false when the question fails.
    bool (*freeSpace)(const std::string& folder, uint64_t& available) = nullptr;
};
ImportFileSystem systemImportFileSystem();

ImportReport importDumpCheckedWith(const std::string& source, const std::string& destination, bool allowUnknown,
                                   const ImportProgress& progress, const std::atomic<bool>* cancel,
                                   Manifest manifest, const ImportFileSystem& fs, ContentCheck content = nullptr);

ImportReport importDumpWith(const std::string& source, const std::string& destination, Manifest manifest,
                            const ImportFileSystem& fs = systemImportFileSystem());

// True when nothing exists at `folder`, or it is a folder whose entries are
// all non-folders named like manifest files (or the staging mark, a file the
// game's import left as "<manifest name>.tmp" when killed mid-file, the
// system's metadata files, empty folders): what the import itself leaves
// there, and so what it may replace or delete. Otherwise false, with a
// sentence for the user in `sentence` (may be null) that names the folder and
// says what to do.
bool holdsOnlyImportFiles(const std::string& folder, Manifest manifest, std::string* sentence);

// Every file of `manifest` exists in `folder` as a regular file.
bool holdsAllFiles(const std::string& folder, Manifest manifest);

// The verified import writes this file into its staging folder last, once
// every staged file is on disk: one line "<size> <name>" per file, with the
// size it wrote. Without it, or with a file of another size, the staging
// folder was cut short (a kill or a power cut while writing) and is never
// put in place. Removed again once the folder is in place.
inline constexpr const char* kStagedMarkName = "import-complete.txt";

struct StagedFile {
    std::string name;
    uint64_t size = 0;
};
// Writes the mark into `folder`, flushed to disk.
bool writeStagedMark(const std::string& folder, const std::vector<StagedFile>& files);
// `folder` holds the mark and every file of `manifest` with the size it names.
bool stagingIsWhole(const std::string& folder, Manifest manifest);

enum class Repair {
    NotNeeded,  // the folder exists, or nothing beside it could take its place
    Restored,   // a complete folder beside it was put in its place
    CutShort,   // only a staging folder that was cut short lies beside it
    Failed,     // a complete folder lies beside it, but could not be moved
};
// restoreInterruptedImport for the files of `manifest`, moving folders with
// `rename`. For CutShort and Failed, `sentence` (may be null) gets what to
// tell the user.
Repair restoreInterruptedImportWith(const std::string& folder, Manifest manifest, FolderRename rename,
                                    std::string* sentence);

// The last complete copy an import cut off after its mark left: `folder`
// exists but lacks files, no complete `folder` + ".old" is beside it, and
// `folder` + ".tmp" is whole. Before an import clears that staging folder to
// stage anew, it takes the place of `folder` (which is deleted; both must
// hold only the import's files): Restored. When `folder` cannot be deleted
// or the move fails: Failed with `sentence` (may be null), the staging folder
// untouched. Otherwise NotNeeded.
Repair putWholeStagingInPlace(const std::string& folder, Manifest manifest, FolderRename rename,
                              std::string* sentence);

// Writes `size` bytes to a new file at `path` and flushes them to disk, so
// that a power cut after it returns leaves the whole file. A file it opened
// but could not fill, flush and close cleanly is deleted again, so no
// half-written file is left behind.
bool writeWholeFile(const std::string& path, const uint8_t* data, size_t size);

// Puts `size` bytes at `path` by writing them beside it and moving them over
// it, so that whatever was at `path` (a link to a file elsewhere included) is
// replaced, never written through. False, with nothing left beside it, when
// a step fails.
bool replaceWithBytes(const std::string& path, const uint8_t* data, size_t size);

// The system's own metadata files (Windows thumbnails and folder settings,
// the Mac's folder view) that appear in any folder a person opens: the
// import may delete them with its own files.
bool isSystemMetadataName(const std::string& name);

// The OS error text without a trailing full stop or line end.
std::string reasonText(const std::error_code& ec);

}  // namespace ov
