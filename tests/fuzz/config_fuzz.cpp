// libFuzzer target: the text of config.json (see config_fuzz.h).
#include "fuzz_entry.h"
#include "config_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::require(ovfuzz::configOne(data, size));
    return 0;
}
