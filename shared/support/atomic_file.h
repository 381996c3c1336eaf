#pragma once
// Replacing a file so that a reader (or a crash) sees either the old content
// or the new one, never a mix: write target + ".tmp" beside it, flush it to
// disk, then move it over the target in one step. The target is never
// deleted first; a failed replace leaves the old file intact and removes
// the ".tmp".
#include <cstddef>
#include <string>

namespace ov {

// Which step failed, so callers can choose their own sentence.
enum class AtomicWriteResult {
    Ok,
    OpenFailed,     // the .tmp could not be created (no permission, a folder in the way, ...)
    WriteFailed,    // writing or flushing the .tmp failed (the disk may be full)
    ReplaceFailed,  // the .tmp could not be moved over the target (file locked by another program)
};

// The .tmp path used for `path`: path + ".tmp".
std::string atomicTempPath(const std::string& path);

// Writes `size` bytes to path + ".tmp", flushes them to disk and replaces
// `path` with it. On failure `error` (may be null) gets one sentence naming
// the file:
//   OpenFailed:    "Can't write <tmp> (no permission or the disk is full)."
//   WriteFailed:   "Can't write <tmp> (the disk may be full)."
//   ReplaceFailed: "Can't replace <path> (is the file open in another program?)."
AtomicWriteResult writeFileAtomicEx(const std::string& path, const void* data, size_t size,
                                    std::string* error);

// writeFileAtomicEx() == Ok.
bool writeFileAtomic(const std::string& path, const void* data, size_t size, std::string* error);
inline bool writeFileAtomic(const std::string& path, const std::string& text, std::string* error) {
    return writeFileAtomic(path, text.data(), text.size(), error);
}

// Moves `from` over `to` in one step (MoveFileExW with REPLACE_EXISTING |
// WRITE_THROUGH on Windows, rename + folder fsync on POSIX). Does not delete
// `from` on failure. `error` gets "Can't replace <to> (...)." on failure.
bool replaceFile(const std::string& from, const std::string& to, std::string* error);

// Test seam: the system move used by replaceFile and writeFileAtomic.
// Returns true on success. Null restores the real call.
using ReplaceFn = bool (*)(const std::string& from, const std::string& to);
void setReplaceFnForTests(ReplaceFn fn);
// The real system move, for a seam that wants to fail only sometimes.
bool systemReplaceFile(const std::string& from, const std::string& to);

}  // namespace ov
