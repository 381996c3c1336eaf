// Reference mode: finding touchHLE and preparing the app folder it runs.
#include "saves/reference.h"

#include "support/fileio.h"
#include "support/paths.h"
#include "support/zip.h"

#include <SDL3/SDL_log.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace ov {

namespace fs = std::filesystem;

namespace {

const char* const kAppPrefix = "Payload/orvanta.app/";

bool startsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

void removeTree(const std::string& path) {
    std::error_code ec;
    fs::remove_all(fsPath(path), ec);
}

bool writeWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = fopenU8(path, "wb");
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

// Unpacks the app's entries into `staging`. Returns the number of files
// written, or -1 with `error` set; a file that cannot be written is named
// where it was meant to end up, under `target`: the staging folder is the
// program's own and gone again when the user reads the sentence.
int unpack(const ZipArchive& zip, const std::string& staging, const std::string& target, std::string& error) {
    int count = 0;
    std::vector<uint8_t> bytes;
    for (const ZipArchive::Entry& e : zip.entries) {
        if (!startsWith(e.name, kAppPrefix) || e.name.back() == '/') continue;
        const std::string rel = reference_detail::safeEntryPath(e.name.substr(std::string(kAppPrefix).size()));
        if (rel.empty()) continue;
        if (!zip.read(e, bytes)) {
            error = zip.error;
            return -1;
        }
        const std::string file = staging + "/" + rel;
        makeDirs(fromFsPath(fsPath(file).parent_path()));
        if (!writeWhole(file, bytes)) {
            error = "cannot write " + target + "/" + rel;
            return -1;
        }
        ++count;
    }
    return count;
}

// `path` made absolute against the launcher's current folder; absolute paths
// and empty text stay exactly as given.
std::string absoluteFromHere(const std::string& path) {
    const fs::path p = fsPath(path);
    if (path.empty() || p.empty() || !p.is_relative()) return path;
    std::error_code ec;
    const fs::path abs = fs::absolute(p, ec);
    return ec ? path : fromFsPath(abs);
}

}  // namespace

namespace reference_detail {

std::string quoteWindowsArg(const std::string& arg) {
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a quote.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    // Before the closing quote they would escape it: "C:\app\" must not swallow it.
    out.append(backslashes * 2, '\\');
    out += '"';
    return out;
}

std::string windowsCommandLine(const std::string& exe, const std::string& folder) {
    return quoteWindowsArg(exe) + " " + quoteWindowsArg(folder) + " --landscape-left";
}

std::string safeEntryPath(const std::string& relative) {
    std::string rel = relative;
    for (char& c : rel)
        if (c == '\\') c = '/';
    if (rel.empty() || rel.front() == '/' || rel.back() == '/' || rel.find(':') != std::string::npos ||
        rel.find("..") != std::string::npos || rel.find('\0') != std::string::npos)
        return {};
    // Windows opens a device, not a file, for these names whatever their extension.
    size_t start = 0;
    while (start <= rel.size()) {
        const size_t end = std::min(rel.find('/', start), rel.size());
        std::string stem = rel.substr(start, end - start);
        stem = stem.substr(0, stem.find('.'));
        for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const bool numbered = stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
                              stem[3] >= '1' && stem[3] <= '9';
        if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || numbered) return {};
        start = end + 1;
    }
    return rel;
}

}  // namespace reference_detail

const char* Reference::touchHLEName() {
#ifdef _WIN32
    return "touchHLE_ov.exe";
#else
    return "touchHLE_ov";
#endif
}

std::string Reference::findTouchHLE(const std::string& configured) {
    if (!configured.empty() && fileExists(configured)) return configured;
    for (const char* folder : {"../../_ext/touchHLE/", "../_ext/touchHLE/", "touchHLE/"}) {
        std::error_code ec;
        const fs::path p = fs::weakly_canonical(fsPath(Paths::exeDir() + folder + touchHLEName()), ec);
        if (ec || p.empty()) continue;
        const std::string found = fromFsPath(p);
        if (fileExists(found)) return found;
    }
    return {};
}

std::string Reference::appFolder(const std::string& dump, std::string& error) {
    if (dump.empty()) {
        error = "no dump configured";
        return {};
    }
    if (dirExists(dump)) {
        if (fileExists(dump + "/Info.plist")) return dump;
        if (fileExists(dump + "/Payload/orvanta.app/Info.plist")) return dump + "/Payload/orvanta.app";
        error = "folder does not contain orvanta.app";
        return {};
    }
    const std::string target = Paths::dataDir() + "reference/orvanta.app";
    if (fileExists(target + "/Info.plist")) return target;

    ZipArchive zip;
    // No file of the app comes near this: a hostile entry is refused before
    // its claimed size is allocated.
    zip.maxEntryBytes = kMaxGameFileBytes;
    if (!zip.open(dump)) {
        error = zip.error;
        return {};
    }
    // Unpacked beside the target and renamed only when complete, so an
    // interrupted unpacking is never taken for a finished app folder.
    const std::string staging = target + ".partial";
    removeTree(staging);
    makeDirs(staging);
    const int count = unpack(zip, staging, target, error);
    if (count <= 0) {
        removeTree(staging);
        if (count == 0) error = "Payload/orvanta.app not found in the IPA";
        return {};
    }
    removeTree(target);  // what an earlier version may have left half done
    std::error_code ec;
    fs::rename(fsPath(staging), fsPath(target), ec);
    if (ec) {
        removeTree(staging);
        error = "cannot write " + target;
        return {};
    }
    SDL_Log("reference: extracted %d files to %s", count, target.c_str());
    return target;
}

bool Reference::launch(const std::string& exe, const std::string& folder, std::string& error) {
    // touchHLE runs in its own folder, so paths meant from ours must not stay
    // relative: the app folder would point elsewhere there, and on Linux the
    // program itself would be looked up from its new folder.
    const std::string program = absoluteFromHere(exe);
    const std::string workingDir = fromFsPath(fsPath(program).parent_path());
    if (!reference_detail::startDetached(program, absoluteFromHere(folder), workingDir, error)) return false;
    SDL_Log("reference: started %s", exe.c_str());
    return true;
}

}  // namespace ov
