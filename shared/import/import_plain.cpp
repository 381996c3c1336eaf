// The game program's plain import: straight into the assets folder, no
// identity check; it succeeds only when every file arrived whole.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <SDL3/SDL_log.h>

#include "import/check_internal.h"
#include "import/import_internal.h"
#include "import/text_util.h"
#include "support/fileio.h"
#include "support/zip.h"

namespace fs = std::filesystem;

namespace ov {

bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = fopenU8(path, "wb");
    if (!f) return false;
    const size_t put = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
    const bool closed = std::fclose(f) == 0;
    if (put == bytes.size() && closed) return true;
    std::error_code ec;
    fs::remove(fsPath(path), ec);
    return false;
}

ImportReport importDumpWith(const std::string& source, const std::string& destination, Manifest manifest) {
    ImportReport report;
    makeDirs(destination);

    const bool folder = dirExists(source);
    ZipArchive zip;
    std::string prefix;
    if (!folder) {
        // Only a regular file is opened: a pipe would block the start-up
        // until something writes to it, and a device would never end.
        if (!fileExists(source)) {
            report.message = "Cannot read " + source + ": cannot open file";
            return report;
        }
        if (!zip.open(source)) {
            report.message = "Cannot read " + source + ": " + zip.error;
            return report;
        }
        for (const ZipArchive::Entry& e : zip.entries) {
            if (e.name.size() > 9 && e.name.compare(0, 8, "Payload/") == 0 && endsWithI(e.name, "/title.png")) {
                prefix = e.name.substr(0, e.name.size() - 9);
                break;
            }
        }
        if (prefix.empty()) {
            report.message = "This archive does not contain Orvanta (" + source + ").";
            return report;
        }
    }

    std::string unwritten;  // the first file that could not be written whole
    std::vector<uint8_t> bytes;
    for (const ManifestEntry& row : manifest) {
        const std::string name(row.name);
        bool got = false;
        if (folder) {
            got = readRegularFile(source + "/" + name, bytes);
        } else if (const ZipArchive::Entry* e = zip.find(prefix + name)) {
            got = e->uncompressedSize <= kMaxGameFileBytes && zip.read(*e, bytes);
        }
        if (!got) {
            report.missing.push_back(name);
            continue;
        }
        if (manifestHashMatches(row, bytes)) ++report.verified;
        else ++report.differing;
        const std::string target = destination + "/" + name;
        if (writeWholeFile(target, bytes)) ++report.written;
        else if (unwritten.empty()) unwritten = target;
    }

    report.ok = report.missing.empty() && unwritten.empty();
    if (report.ok) {
        report.message = "Imported " + std::to_string(report.written) + " files (" +
                         std::to_string(report.verified) + " verified, " + std::to_string(report.differing) +
                         " from an unknown version).";
    } else if (!report.missing.empty()) {
        report.message = "The dump is incomplete: " + std::to_string(report.missing.size()) + " files missing.";
    } else {
        report.message = "Can't write " + unwritten + " (disk full or no permission).";
    }
    SDL_Log("import: %s", report.message.c_str());
    return report;
}

ImportReport importDump(const std::string& source, const std::string& destination) {
    return importDumpWith(source, destination, kManifest);
}

}  // namespace ov
