// Inputs the fuzz targets once failed on (tests/fuzz/regressions/<target>/),
// run through the same bodies as the fuzzers so every normal build checks them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fuzz/caf_fuzz.h"
#include "../fuzz/image_fuzz.h"
#include "../fuzz/regression_inputs.h"
#include "testkit.h"

namespace {

class FuzzRegressions : public ::testing::TestWithParam<ovfuzz::Target> {};

TEST_P(FuzzRegressions, SavedInputsAreHandled) {
    for (const std::string& path : ovfuzz::regressionInputs(GetParam().name)) {
        const std::vector<uint8_t> bytes = ovtest::readBytes(path);
        const char* problem = GetParam().body(bytes.data(), bytes.size());
        EXPECT_EQ(problem, nullptr) << path << ": " << (problem ? problem : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Ios, FuzzRegressions,
                         ::testing::Values(ovfuzz::Target{"caf", ovfuzz::cafOne},
                                           ovfuzz::Target{"image", ovfuzz::imageOne}),
                         [](const ::testing::TestParamInfo<ovfuzz::Target>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
