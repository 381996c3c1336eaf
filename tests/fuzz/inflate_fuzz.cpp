// libFuzzer target: raw deflate data (see inflate_fuzz.h).
#include "fuzz_entry.h"
#include "inflate_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::require(ovfuzz::inflateOne(data, size));
    return 0;
}
