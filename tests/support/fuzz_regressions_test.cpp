// Inputs the fuzz targets once failed on (tests/fuzz/regressions/<target>/),
// run through the same bodies as the fuzzers so every normal build checks them.
#include "../fuzz/config_fuzz.h"
#include "../fuzz/inflate_fuzz.h"
#include "../fuzz/macho_fuzz.h"
#include "../fuzz/plist_fuzz.h"
#include "../fuzz/regression_suite.h"
#include "../fuzz/zip_fuzz.h"

namespace ovfuzz {
namespace {

const char* zipBody(const uint8_t* data, size_t size) {
    ovtest::TempDir dir;
    return zipOne(data, size, dir / "input.zip");
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Support, FuzzRegressions,
                         ::testing::Values(Target{"zip", zipBody}, Target{"inflate", inflateOne},
                                           Target{"plist", plistOne}, Target{"macho", machoOne},
                                           Target{"config", configOne}),
                         targetName);

}  // namespace ovfuzz
