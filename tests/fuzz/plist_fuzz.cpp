// libFuzzer target: property lists, XML and binary (see plist_fuzz.h).
#include "fuzz_entry.h"
#include "plist_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::require(ovfuzz::plistOne(data, size));
    return 0;
}
