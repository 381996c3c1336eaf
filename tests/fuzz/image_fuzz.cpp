// libFuzzer target: picture files, phone-optimised PNG first (see image_fuzz.h).
#include "fuzz_entry.h"
#include "image_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::require(ovfuzz::imageOne(data, size));
    return 0;
}
