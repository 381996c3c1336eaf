// Damaged saves of the kinds the load rules refuse (huge axis, growing damping,
// level and meteor type past the tables, zero meteor axis), through the fuzzer's body.
#include "../fuzz/gamesave_fuzz.h"
#include "../fuzz/regression_suite.h"

namespace ovfuzz {

INSTANTIATE_TEST_SUITE_P(Game, FuzzRegressions, ::testing::Values(Target{"gamesave", gamesaveOne}), targetName);

}  // namespace ovfuzz
