// The reader of an extracted .app folder.
#include <cstdio>
#include <system_error>

#include "import/check_internal.h"
#include "import/source.h"
#include "import/text_util.h"
#include "support/fileio.h"

namespace fs = std::filesystem;

namespace ov {

Source::~Source() = default;

DirSource::DirSource(const std::string& folder) : root(fsPath(folder)) {}

bool DirSource::open(DumpStatus& status, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(fs::status(root, ec))) {
        status = DumpStatus::NotFound;
        error = "The folder \"" + fromFsPath(root) + "\" does not exist any more.";
        return false;
    }
    if (!has("Info.plist")) {
        status = DumpStatus::NotAnApp;
        error = kNoInfoPlistSentence;
        return false;
    }
    return true;
}

bool DirSource::has(const std::string& name) const {
    // Names come from the manifest and from the copy's own Info.plist: only a
    // bare name may be looked up, so nothing outside the folder is reached.
    if (!isPlainFileName(name)) return false;
    std::error_code ec;
    return fs::is_regular_file(fs::status(root / fsPath(name), ec));
}

uint64_t DirSource::sizeHint(const std::string& name) const {
    if (!isPlainFileName(name)) return 0;
    std::error_code ec;
    const uintmax_t size = fs::file_size(root / fsPath(name), ec);
    return ec ? 0 : static_cast<uint64_t>(size);
}

bool DirSource::read(const std::string& name, FileBuffers& buffers, std::string& error, uint64_t maxBytes) const {
    if (!isPlainFileName(name)) {
        buffers.bytes.clear();
        error = "permission denied or in use";
        return false;
    }
    return readRegularFile(fromFsPath(root / fsPath(name)), buffers.bytes, &error, maxBytes);
}

bool readRegularFile(const std::string& path, ByteBuffer& out, std::string* reason, uint64_t maxBytes) {
    out.clear();
    auto fail = [&](const char* why) {
        out.clear();
        if (reason) *reason = why;
        return false;
    };
    // Only a regular file opens: a link to a device or a pipe would never end.
    std::FILE* f = fopenRegularRead(path);
    if (!f) return fail("permission denied or in use");
    std::error_code ec;
    const uintmax_t size = fs::file_size(fsPath(path), ec);
    if (ec) {
        std::fclose(f);
        return fail("permission denied or in use");
    }
    if (size > maxBytes) {
        std::fclose(f);
        return fail("file too large");
    }
    // One byte more than the size, to notice a file that grew meanwhile.
    const size_t want = static_cast<size_t>(size);
    if (!out.reserve(want + 1)) {
        std::fclose(f);
        return fail("file too large");
    }
    const size_t got = std::fread(out.data(), 1, want + 1, f);
    const bool good = std::ferror(f) == 0;
    std::fclose(f);
    if (!good || got != want) return fail("permission denied or in use");
    out.setSize(got);
    return true;
}

std::unique_ptr<Source> makeSource(const std::string& path) {
    if (dirExists(path)) return std::make_unique<DirSource>(path);
    return std::make_unique<IpaSource>(path);
}

}  // namespace ov
