// libFuzzer target: the data segment of a Mach-O executable (see macho_fuzz.h).
#include "fuzz_entry.h"
#include "macho_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::require(ovfuzz::machoOne(data, size));
    return 0;
}
