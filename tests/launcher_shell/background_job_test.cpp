// The one-job slot beside the UI thread, its job held at a gate so every hand-over
// happens in a known order. Run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/background_job.h"
#include "shell_testing.h"

namespace {

using shelltest::Gate;
using shelltest::waitUntil;

TEST(ShellBackgroundJob, ResultIsTakenOnceAfterTheJobEnds) {
    ol::BackgroundJob<std::vector<int>> job;
    EXPECT_FALSE(job.take());  // nothing started
    Gate gate;
    ASSERT_TRUE(job.start([&] {
        gate.arriveAndWait();
        return std::vector<int>(1000, 7);
    }));
    ASSERT_TRUE(gate.waitArrived(1));
    EXPECT_TRUE(job.busy());
    EXPECT_FALSE(job.take());  // still running: nothing to read yet
    EXPECT_FALSE(job.start([] { return std::vector<int>{}; }));  // refused while busy
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return job.done(); }));
    EXPECT_FALSE(job.busy());
    std::optional<std::vector<int>> r = job.take();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->size(), 1000u);
    EXPECT_EQ(r->back(), 7);
    EXPECT_FALSE(job.take());  // once
}

TEST(ShellBackgroundJob, ANewStartDropsAResultNobodyTook) {
    ol::BackgroundJob<std::string> job;
    ASSERT_TRUE(job.start([] { return std::string("old"); }));
    ASSERT_TRUE(waitUntil([&] { return job.done(); }));
    Gate gate;
    ASSERT_TRUE(job.start([&] {
        gate.arriveAndWait();
        return std::string("new");
    }));
    ASSERT_TRUE(gate.waitArrived(1));
    EXPECT_FALSE(job.take());  // the old result is gone, the new one is not ready
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return job.done(); }));
    EXPECT_EQ(job.take().value_or(""), "new");
}

TEST(ShellBackgroundJob, WaitAndDestructionJoinARunningJob) {
    auto ran = std::make_shared<std::atomic<int>>(0);
    {
        ol::BackgroundJob<int> job;
        Gate gate;
        ASSERT_TRUE(job.start([&, ran] {
            gate.arriveAndWait();
            ++*ran;
            return 1;
        }));
        ASSERT_TRUE(gate.waitArrived(1));
        gate.open();
        job.wait();
        EXPECT_EQ(ran->load(), 1);
        EXPECT_EQ(job.take().value_or(0), 1);  // wait() leaves the result to be taken
        ASSERT_TRUE(job.start([ran] {
            ++*ran;
            return 2;
        }));
    }  // the destructor joins the second job
    EXPECT_EQ(ran->load(), 2);
}

}  // namespace
