// Write-beside-then-replace. The order matters: the .tmp is complete and on
// disk before the target is touched, and the target is only ever replaced by
// one system move, never deleted first.
#include "support/atomic_file.h"

#include "support/atomic_file_os.h"
#include "support/fileio.h"

#include <atomic>
#include <cstdio>
#include <system_error>

namespace ov {

namespace {
// Atomic so a test can swap the move while other threads call replaceFile; null selects
// systemReplaceFile.
std::atomic<ReplaceFn> gReplaceFn{nullptr};

void removeQuietly(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(fsPath(path), ec);
}

std::string cantWriteOpen(const std::string& tmp) {
    return "Can't write " + tmp + " (no permission or the disk is full).";
}
std::string cantWriteData(const std::string& tmp) {
    return "Can't write " + tmp + " (the disk may be full).";
}
std::string cantReplace(const std::string& path) {
    return "Can't replace " + path + " (is the file open in another program?).";
}
}  // namespace

void setReplaceFnForTests(ReplaceFn fn) { gReplaceFn.store(fn); }

std::string atomicTempPath(const std::string& path) { return path + ".tmp"; }

// Leaves `from` in place on failure; writeFileAtomicEx removes it itself.
bool replaceFile(const std::string& from, const std::string& to, std::string* error) {
    ReplaceFn fn = gReplaceFn.load();
    bool ok = fn ? fn(from, to) : systemReplaceFile(from, to);
    if (!ok && error) *error = cantReplace(to);
    return ok;
}

AtomicWriteResult writeFileAtomicEx(const std::string& path, const void* data, size_t size,
                                    std::string* error) {
    const std::string tmp = atomicTempPath(path);
    std::FILE* f = fopenU8(tmp, "wb");
    if (!f) {
        if (error) *error = cantWriteOpen(tmp);
        return AtomicWriteResult::OpenFailed;
    }
    // A zero size skips fwrite and gives an empty file even when `data` is null; a non-zero size
    // with null data fails.
    bool ok = size == 0 || (data && std::fwrite(data, 1, size, f) == size);
    ok = ok && std::fflush(f) == 0;
    ok = ok && atomic_detail::flushToDisk(f);
    // fclose always runs, even after an earlier failure, and a failed close also fails the write.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        // Removes the partial .tmp; the target has not been touched yet.
        removeQuietly(tmp);
        if (error) *error = cantWriteData(tmp);
        return AtomicWriteResult::WriteFailed;
    }
    // replaceFile has already written the "Can't replace" sentence into `error`.
    if (!replaceFile(tmp, path, error)) {
        removeQuietly(tmp);
        return AtomicWriteResult::ReplaceFailed;
    }
    return AtomicWriteResult::Ok;
}

bool writeFileAtomic(const std::string& path, const void* data, size_t size, std::string* error) {
    return writeFileAtomicEx(path, data, size, error) == AtomicWriteResult::Ok;
}

}  // namespace ov
