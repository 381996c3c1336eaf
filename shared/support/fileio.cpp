// System-independent file helpers; the UTF-8 to native conversion lives in
// posix/fileio_posix.cpp and windows/fileio_windows.cpp.
#include "support/fileio.h"

#include <system_error>

namespace fs = std::filesystem;

namespace ov {
namespace {

// The size of an open file, the position left at its start.
bool streamSize(std::FILE* f, uint64_t& size) {
#ifdef _WIN32
    if (_fseeki64(f, 0, SEEK_END) != 0) return false;
    const __int64 end = _ftelli64(f);
    if (_fseeki64(f, 0, SEEK_SET) != 0) return false;
#else
    if (fseeko(f, 0, SEEK_END) != 0) return false;
    const off_t end = ftello(f);
    if (fseeko(f, 0, SEEK_SET) != 0) return false;
#endif
    if (end < 0) return false;
    size = static_cast<uint64_t>(end);
    return true;
}

}  // namespace

bool fileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::file_status st = fs::status(fsPath(path), ec);
    return !ec && fs::is_regular_file(st);
}

bool dirExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::file_status st = fs::status(fsPath(path), ec);
    return !ec && fs::is_directory(st);
}

bool makeDirs(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(fsPath(path), ec);  // failure shows in the answer below
    return dirExists(path);
}

bool readFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, bool* tooLarge) {
    out.clear();
    if (tooLarge) *tooLarge = false;
    std::FILE* f = fopenRegularRead(path);
    if (!f) return false;
    // A file already past the limit is refused unread.
    uint64_t size = 0;
    const bool sized = streamSize(f, size);
    if (sized && size > maxBytes) {
        std::fclose(f);
        if (tooLarge) *tooLarge = true;
        return false;
    }
    // The known size in one read, so the file is held open as briefly as
    // possible (on Windows an open reader holds up a writer's replace); the
    // chunks below pick up whatever grew meanwhile.
    if (sized && size > 0) {
        out.resize(static_cast<size_t>(size));
        out.resize(std::fread(out.data(), 1, out.size(), f));
    }
    constexpr size_t kChunk = 65536;
    std::vector<uint8_t> chunk(kChunk);
    for (;;) {
        size_t got = std::fread(chunk.data(), 1, kChunk, f);
        if (got == 0) break;
        if (got > maxBytes - out.size()) {
            std::fclose(f);
            out.clear();
            if (tooLarge) *tooLarge = true;
            return false;
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    }
    bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

std::string siblingPath(const std::string& file, const std::string& name) {
    const size_t slash = file.find_last_of("/\\");
    return slash == std::string::npos ? name : file.substr(0, slash + 1) + name;
}

}  // namespace ov
