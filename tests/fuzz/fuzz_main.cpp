// The libFuzzer entry point of every target whose body needs nothing but the
// input: the build names the body's header (<name>_fuzz.h) and function
// (ovfuzz::<name>One). The zip target has an entry of its own (zip_fuzz.cpp).
#include "fuzz_entry.h"
#include OV_FUZZ_HEADER

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::require(OV_FUZZ_BODY(data, size));
    return 0;
}
