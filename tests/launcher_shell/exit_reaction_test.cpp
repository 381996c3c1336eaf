// The exit-code table of a finished run, every row.
#include <gtest/gtest.h>

#include "shell/exit_reaction.h"

namespace {

TEST(ShellExitReaction, Table) {
    using R = ol::ExitReaction;
    struct Row {
        int code;
        bool waitFailed;
        bool testRun;
        R expected;
    };
    const Row rows[] = {
        {0, false, false, R::None},
        {0, false, true, R::KeepSettings},
        {1, false, false, R::Crash},
        {1, false, true, R::Crash},
        {2, false, false, R::FilesMissing},
        {2, false, true, R::FilesMissing},  // never the keep box
        {3, false, false, R::ConfigError},
        {3, false, true, R::ConfigError},
        {4, false, false, R::Crash},
        {-11, false, false, R::Crash},
        {static_cast<int>(0xC0000005u), false, true, R::Crash},
        {0, true, false, R::Crash},  // a failed wait is no clean exit
        {0, true, true, R::Crash},
        {2, true, false, R::Crash},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ol::exitReaction({r.code, r.waitFailed}, r.testRun), r.expected)
            << r.code << " failed=" << r.waitFailed << " test=" << r.testRun;
}

}  // namespace
