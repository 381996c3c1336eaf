// libFuzzer target: Core Audio Format files (see caf_fuzz.h).
#include "fuzz_entry.h"
#include "caf_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::require(ovfuzz::cafOne(data, size));
    return 0;
}
