// The reader of an extracted .app folder.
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

bool DirSource::read(const std::string& name, std::vector<uint8_t>& out, std::string& error) {
    if (!isPlainFileName(name)) {
        error = "permission denied or in use";
        return false;
    }
    return readRegularFile(fromFsPath(root / fsPath(name)), out, &error);
}

bool readRegularFile(const std::string& path, std::vector<uint8_t>& out, std::string* reason) {
    out.clear();
    auto fail = [&](const char* why) {
        out.clear();
        if (reason) *reason = why;
        return false;
    };
    std::error_code ec;
    const fs::path p = fsPath(path);
    // A link to a device or a pipe would never end; a huge file is no game file.
    if (!fs::is_regular_file(fs::status(p, ec))) return fail("permission denied or in use");
    const uintmax_t size = fs::file_size(p, ec);
    if (ec) return fail("permission denied or in use");
    if (size > kMaxGameFileBytes) return fail("file too large");
    bool tooLarge = false;
    if (!readFile(path, out, kMaxGameFileBytes, &tooLarge))
        return fail(tooLarge ? "file too large" : "permission denied or in use");
    return true;
}

std::unique_ptr<Source> makeSource(const std::string& path) {
    if (dirExists(path)) return std::make_unique<DirSource>(path);
    return std::make_unique<IpaSource>(path);
}

}  // namespace ov
