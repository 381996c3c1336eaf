// A fresh process that runs one check or import and reports its own memory high-water
// mark, so the benchmarks count what the work really holds: inside the benchmark program
// the heap keeps what earlier runs freed, and a child forked from it starts with its size.
//
//   ov_import_peak check <copy> [manifest.txt]
//   ov_import_peak import <copy> <destination> [manifest.txt]   (checked, unknown version allowed)
//   ov_import_peak import-plain <copy> <destination>
//   ov_import_peak check-unknown <copy>                  (no known digests: every file's content is checked)
//   ov_import_peak import-unknown <copy> <destination>   (the same, then the checked import)
//
// Prints "base_kib <n> peak_kib <n> ok <0|1>": the high-water mark before and after the work.
#include <SDL3/SDL_log.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "import/check_internal.h"
#include "import/dump_check.h"
#include "import/import.h"
#include "import/import_internal.h"
#include "ios/game_file_check.h"
#include "support/fileio.h"

namespace {

// The process's own resident high-water mark since it started, in KiB (Linux).
long highWaterKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    SDL_SetLogPriorities(SDL_LOG_PRIORITY_WARN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: ov_import_peak check|import|import-plain|check-unknown|import-unknown <copy> [destination] [manifest]\n");
        return 2;
    }
    const std::string& mode = args[0];
    const std::string& copy = args[1];
    const bool check = mode == "check" || mode == "check-unknown";
    if (!check && args.size() < 3) return 2;
    const size_t manifestAt = check ? 2 : 3;
    // The copy's own manifest, so the check runs its full, verifying path.
    std::array<std::string, ov::kManifestSize> digests;
    std::array<ov::ManifestEntry, ov::kManifestSize> rows;
    ov::Manifest manifest = ov::kManifest;
    if (args.size() > manifestAt) {
        std::vector<uint8_t> bytes;
        if (!ov::readFile(args[manifestAt], bytes)) return 2;
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        std::string line;
        for (size_t i = 0; i < rows.size() && std::getline(in, line); ++i) {
            digests[i] = line.substr(0, 64);
            rows[i] = ov::ManifestEntry{ov::kManifest[i].name, digests[i]};
        }
        manifest = rows;
    }
    const long base = highWaterKiB();
    bool ok = false;
    if (mode == "check") {
        ok = ov::verifyDumpWith(copy, manifest).status == ov::DumpStatus::Verified;
    } else if (mode == "import") {
        ok = ov::importDumpCheckedWith(copy, args[2], true, nullptr, nullptr, manifest, ov::systemImportFileSystem()).ok;
    } else if (mode == "check-unknown") {
        ok = ov::verifyDumpWith(copy, ov::kManifest, ios::checkGameFile).status == ov::DumpStatus::UnknownVersion;
    } else if (mode == "import-unknown") {
        ok = ov::importDumpCheckedWith(copy, args[2], true, nullptr, nullptr, ov::kManifest,
                                       ov::systemImportFileSystem(), ios::checkGameFile)
                 .ok;
    } else if (mode == "import-plain") {
        ok = ov::importDumpWith(copy, args[2], manifest).ok;
    } else {
        return 2;
    }
    std::printf("base_kib %ld peak_kib %ld ok %d\n", base, highWaterKiB(), ok ? 1 : 0);
    return 0;
}
