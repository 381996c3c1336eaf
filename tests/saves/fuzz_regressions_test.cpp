// Inputs the save fuzz targets once failed on, run through the fuzzers' bodies.
#include "../fuzz/regression_suite.h"
#include "../fuzz/save_fuzz.h"
#include "../fuzz/savejson_fuzz.h"

namespace ovfuzz {

INSTANTIATE_TEST_SUITE_P(Saves, FuzzRegressions,
                         ::testing::Values(Target{"save", saveOne}, Target{"savejson", savejsonOne}), targetName);

}  // namespace ovfuzz
