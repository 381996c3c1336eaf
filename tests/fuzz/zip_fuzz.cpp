// libFuzzer target: zip archives (see zip_fuzz.h).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_entry.h"
#include "zip_fuzz.h"

namespace {

// One file per process, in memory where the system offers it: every input is
// written there, because the archive reader works on files.
std::string g_scratch;

void removeScratch() { std::remove(g_scratch.c_str()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::silenceLogs();
    std::error_code ec;
    const std::filesystem::path dir =
        std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                      : std::filesystem::temp_directory_path(ec);
    g_scratch = (dir / ("orvanta-zip-fuzz-" + std::to_string(getpid()) + ".zip")).string();
    std::atexit(removeScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::require(ovfuzz::zipOne(data, size, g_scratch));
    return 0;
}
