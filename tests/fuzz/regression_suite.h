#pragma once
// The unit test that replays a fuzz target's saved inputs through the same body
// as the fuzzer. A test program includes this once and instantiates
// FuzzRegressions with the targets whose code it links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "regression_inputs.h"
#include "testkit.h"

namespace ovfuzz {

class FuzzRegressions : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzRegressions, SavedInputsAreHandled) {
    for (const std::string& path : regressionInputs(GetParam().name)) {
        const std::vector<uint8_t> bytes = ovtest::readBytes(path);
        const char* problem = GetParam().body(bytes.data(), bytes.size());
        EXPECT_EQ(problem, nullptr) << path << ": " << (problem ? problem : "");
    }
}

inline std::string targetName(const ::testing::TestParamInfo<Target>& info) {
    return info.param.name;
}

}  // namespace ovfuzz
