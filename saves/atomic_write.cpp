// Replacing the save, its backups and exports through the support library's
// write-beside-then-replace, with the store's own sentences.
#include "saves/save_store.h"
#include "saves/store_detail.h"

#include "support/atomic_file.h"
#include "support/atomic_file_os.h"
#include "support/fileio.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace ov {

namespace {

void removeQuietly(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(fsPath(path), ec);
}

void makeParent(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path parent = fsPath(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
}

}  // namespace

namespace store_detail {

std::string saveTempPath(const std::string& savePath) {
    // The game replaces the same file through savePath + ".tmp"; a temporary of
    // our own keeps a launcher write from truncating the game's half-written one
    // (which the game would then move over the save).
    return savePath + ".launcher.tmp";
}

bool writeTemp(const std::string& path, const std::string& tmp, const std::vector<uint8_t>& bytes,
               std::string* error) {
    makeParent(path);
    std::FILE* f = fopenU8(tmp, "wb");
    if (!f) {
        if (error) *error = "Can't write " + tmp + " (no permission or the disk is full).";
        return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = ok && std::fflush(f) == 0;
    // Flushing the stream only reaches the system's cache: without this a power
    // cut after the move can leave an empty save.
    ok = ok && atomic_detail::flushToDisk(f);
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        removeQuietly(tmp);
        if (error) *error = "Can't write " + tmp + " (the disk may be full).";
        return false;
    }
    return true;
}

bool moveTempIntoPlace(const std::string& tmp, const std::string& path, std::string* error) {
    if (!replaceFile(tmp, path, nullptr)) {
        removeQuietly(tmp);
        if (error) *error = "Can't replace " + path + " (is the game running?).";
        return false;
    }
    return true;
}

bool writeVia(const std::string& path, const std::string& tmp, const std::vector<uint8_t>& bytes,
              std::string* error) {
    return writeTemp(path, tmp, bytes, error) && moveTempIntoPlace(tmp, path, error);
}

void removeTemp(const std::string& tmp) { removeQuietly(tmp); }

}  // namespace store_detail

bool atomicWrite(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    return store_detail::writeVia(path, atomicTempPath(path), bytes, error);
}

}  // namespace ov
