// Inputs the fuzz targets once failed on (tests/fuzz/regressions/<target>/),
// run through the same bodies as the fuzzers so every normal build checks them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fuzz/config_fuzz.h"
#include "../fuzz/inflate_fuzz.h"
#include "../fuzz/macho_fuzz.h"
#include "../fuzz/plist_fuzz.h"
#include "../fuzz/regression_inputs.h"
#include "../fuzz/zip_fuzz.h"
#include "testkit.h"

namespace {

const char* zipBody(const uint8_t* data, size_t size) {
    ovtest::TempDir dir;
    return ovfuzz::zipOne(data, size, dir / "input.zip");
}

class FuzzRegressions : public ::testing::TestWithParam<ovfuzz::Target> {};

TEST_P(FuzzRegressions, SavedInputsAreHandled) {
    for (const std::string& path : ovfuzz::regressionInputs(GetParam().name)) {
        const std::vector<uint8_t> bytes = ovtest::readBytes(path);
        const char* problem = GetParam().body(bytes.data(), bytes.size());
        EXPECT_EQ(problem, nullptr) << path << ": " << (problem ? problem : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Support, FuzzRegressions,
                         ::testing::Values(ovfuzz::Target{"zip", zipBody},
                                           ovfuzz::Target{"inflate", ovfuzz::inflateOne},
                                           ovfuzz::Target{"plist", ovfuzz::plistOne},
                                           ovfuzz::Target{"macho", ovfuzz::machoOne},
                                           ovfuzz::Target{"config", ovfuzz::configOne}),
                         [](const ::testing::TestParamInfo<ovfuzz::Target>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
