// Inputs the fuzz targets once failed on (tests/fuzz/regressions/<target>/),
// run through the same bodies as the fuzzers so every normal build checks them.
#include "../fuzz/caf_fuzz.h"
#include "../fuzz/image_fuzz.h"
#include "../fuzz/regression_suite.h"

namespace ovfuzz {

INSTANTIATE_TEST_SUITE_P(Ios, FuzzRegressions,
                         ::testing::Values(Target{"caf", cafOne}, Target{"image", imageOne}), targetName);

}  // namespace ovfuzz
