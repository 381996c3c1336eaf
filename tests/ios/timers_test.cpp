/*
 * Drives the virtual run loop's timers and checks when they fire, in what order, and when they are
 * freed; the last tests check NSObject's release steps. Each timer test schedules through
 * NSTimer::scheduledTimerWithTimeInterval, advances the virtual clock with runTimersUntil, then
 * reads g_now, g_timers and nextTimerFireDate. The run loop is global, so the fixture resets it
 * around every test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ios/ns_object.h"
#include "ios/ns_timer.h"

namespace {

class Timers : public ::testing::Test {
protected:
    // Each test starts with no timers and the clock at 0, which the expected fire dates below rely
    // on.
    void SetUp() override { ios::detail::resetRunLoopForTests(); }
    void TearDown() override { ios::detail::resetRunLoopForTests(); }
};

TEST_F(Timers, NonPositiveIntervalsBecomeATenthOfAMillisecond) {
    // The clock is moved first, so the fire date shows the clamped interval added to now: 2.0 +
    // 0.0001 = 2.0001.
    ios::runTimersUntil(2.0);
    for (double interval : {0.0, -1.0}) {
        NSTimer* t = NSTimer::scheduledTimerWithTimeInterval(interval, [] {}, false);
        EXPECT_DOUBLE_EQ(t->interval, 0.0001);
        EXPECT_DOUBLE_EQ(t->fireDate, 2.0001);
        EXPECT_TRUE(t->valid);
        EXPECT_EQ(t->retainCount, 1);
    }
}

TEST_F(Timers, FireInFireDateOrderAndCreationOrderOnTies) {
    std::string order;
    NSTimer::scheduledTimerWithTimeInterval(0.3, [&] { order += 'a'; }, false);
    NSTimer::scheduledTimerWithTimeInterval(0.1, [&] { order += 'b'; }, false);
    NSTimer::scheduledTimerWithTimeInterval(0.3, [&] { order += 'c'; }, false);
    NSTimer::scheduledTimerWithTimeInterval(0.2, [&] { order += 'd'; }, false);
    NSTimer::scheduledTimerWithTimeInterval(0.1, [&] { order += 'e'; }, false);
    ios::runTimersUntil(1.0);
    // Due at 0.1 (b, e), 0.2 (d) and 0.3 (a, c); ties keep scheduling order, giving bedac.
    EXPECT_EQ(order, "bedac");
}

TEST_F(Timers, RepeatingTimerCatchesUpWithTheClockAtEachPeriod) {
    std::vector<double> seen;
    NSTimer* t = NSTimer::scheduledTimerWithTimeInterval(0.25, [&] { seen.push_back(ios::g_now); }, true);
    ios::runTimersUntil(1.0);
    // A fire date equal to the limit still fires, so 1.0 is included; g_now holds each fire date
    // while the action runs.
    EXPECT_EQ(seen, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    EXPECT_DOUBLE_EQ(t->fireDate, 1.25);
    EXPECT_DOUBLE_EQ(ios::g_now, 1.0);
    EXPECT_TRUE(t->valid);
}

TEST_F(Timers, InterleavedRepeatingTimersFollowVirtualTime) {
    std::string order;
    NSTimer::scheduledTimerWithTimeInterval(0.25, [&] { order += 'f'; }, true);   // 0.25, 0.5, 0.75
    NSTimer::scheduledTimerWithTimeInterval(0.375, [&] { order += 't'; }, true);  // 0.375, 0.75
    ios::runTimersUntil(0.75);
    // Both are due at 0.75; f was scheduled first, hence the trailing ft.
    EXPECT_EQ(order, "ftfft");
}

TEST_F(Timers, OneShotFiresOnceAndIsFreed) {
    int fired = 0;
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = token;
    NSTimer* repeating = NSTimer::scheduledTimerWithTimeInterval(0.3, [] {}, true);
    NSTimer::scheduledTimerWithTimeInterval(0.5, [&fired, token] { ++fired; }, false);
    // The action's copy is now the only owner, so watch expires when the one-shot timer's action
    // is destroyed.
    token.reset();
    ios::runTimersUntil(1.0);
    // A second run past the fire date shows the one-shot does not fire again.
    ios::runTimersUntil(5.0);
    EXPECT_EQ(fired, 1);
    // The action went with its timer, and only the repeating timer is scanned.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(ios::g_timers, std::vector<NSTimer*>{repeating});
    repeating->invalidate();
    // 1e300 is what nextTimerFireDate returns when no valid timer is left.
    EXPECT_EQ(ios::nextTimerFireDate(), 1e300);
}

TEST_F(Timers, ThousandsOfFiredTimersLeaveOnlyThePendingOnes) {
    int fired = 0;
    // Fire dates 0.001 to 0.050, a hundred timers each, all due before the limit of 2.0.
    for (int i = 0; i < 5000; ++i) NSTimer::scheduledTimerWithTimeInterval(0.001 * (i % 50 + 1), [&] { ++fired; }, false);
    NSTimer* later = NSTimer::scheduledTimerWithTimeInterval(9.0, [] {}, false);
    NSTimer* cancelled = NSTimer::scheduledTimerWithTimeInterval(1.0, [] {}, false);
    cancelled->invalidate();
    ios::runTimersUntil(2.0);
    EXPECT_EQ(fired, 5000);
    // A cancelled timer stays listed: whoever cancelled it may still hold it.
    EXPECT_EQ(ios::g_timers, (std::vector<NSTimer*>{later, cancelled}));
    EXPECT_FALSE(cancelled->valid);
    // The invalid timer at 1.0 is skipped; the next date comes from the one at 9.0.
    EXPECT_DOUBLE_EQ(ios::nextTimerFireDate(), 9.0);
}

TEST_F(Timers, AnActionThatSchedulesAndRunsTheLoopAgainFreesOnlyWhatFired) {
    std::string order;
    NSTimer::scheduledTimerWithTimeInterval(0.1, [&] {
        order += 'a';
        NSTimer::scheduledTimerWithTimeInterval(0.05, [&] { order += 'b'; }, false);
        ios::runTimersUntil(0.2);  // fires b inside a's action; a must outlive it
        order += 'c';
    }, false);
    ios::runTimersUntil(1.0);
    EXPECT_EQ(order, "abc");
    // b is due at 0.15, inside the nested limit of 0.2; afterwards neither timer is listed.
    EXPECT_TRUE(ios::g_timers.empty());
}

TEST_F(Timers, ActionScheduledTimerFiresWithinTheSameCall) {
    std::vector<double> seen;
    NSTimer::scheduledTimerWithTimeInterval(0.2, [&] {
        seen.push_back(ios::g_now);
        // Many timers at once force the list to move while we are in it.
        for (int i = 0; i < 64; ++i) NSTimer::scheduledTimerWithTimeInterval(5.0, [] {}, false);
        // The zero interval becomes 0.0001, so this is due at 0.2001, before the outer limit, and
        // fires in the same outer call.
        NSTimer::scheduledTimerWithTimeInterval(0, [&] { seen.push_back(ios::g_now); }, false);
    }, false);
    ios::runTimersUntil(1.0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_DOUBLE_EQ(seen[0], 0.2);
    EXPECT_DOUBLE_EQ(seen[1], 0.2001);
    // The 64 timers scheduled at 0.2 with interval 5.0 are still pending.
    EXPECT_DOUBLE_EQ(ios::nextTimerFireDate(), 5.2);
}

TEST_F(Timers, InvalidationFromOutsideAndFromActions) {
    int a = 0, b = 0;
    NSTimer* ta = NSTimer::scheduledTimerWithTimeInterval(0.1, [&] { ++a; }, true);
    NSTimer* tb = nullptr;
    tb = NSTimer::scheduledTimerWithTimeInterval(0.1, [&] {
        ++b;
        tb->invalidate();  // a repeating timer that stops itself
        ta->invalidate();  // and another that is due at the same time, later in the list
    }, true);
    ios::runTimersUntil(1.0);
    EXPECT_EQ(a, 1);  // ta came first in the list, so it fired once at 0.1
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(ta->valid);
    ta->invalidate();  // twice changes nothing
    EXPECT_FALSE(ta->valid);
    // Neither repeating timer is rescheduled once invalidated, so no valid timer remains.
    EXPECT_EQ(ios::nextTimerFireDate(), 1e300);
}

TEST_F(Timers, ClockNeverRunsBackwards) {
    int fired = 0;
    ios::runTimersUntil(3.0);
    NSTimer::scheduledTimerWithTimeInterval(1.0, [&] { ++fired; }, false);  // due at 4.0
    ios::runTimersUntil(1.0);
    // A limit earlier than the clock leaves the clock at 3.0 and fires nothing.
    EXPECT_DOUBLE_EQ(ios::runLoopNow(), 3.0);
    EXPECT_EQ(fired, 0);
    EXPECT_DOUBLE_EQ(ios::nextTimerFireDate(), 4.0);
}

TEST_F(Timers, WithoutValidTimersOnlyTheClockMoves) {
    EXPECT_EQ(ios::nextTimerFireDate(), 1e300);
    ios::runTimersUntil(7.5);
    // With nothing due, the clock still advances to the limit.
    EXPECT_DOUBLE_EQ(ios::g_now, 7.5);
}

// Counts how often each step of an object's end runs, in order.
struct Probe : NSObject {
    explicit Probe(std::string& trace) : trace(trace) {}
    ~Probe() override { trace += "~"; }
    void dealloc() override { trace += "d"; }
    // A reference: release deletes the probe, so the trace must outlive it in the test.
    std::string& trace;
};

TEST(NSObjectRelease, DeallocRunsExactlyOnceBeforeTheDestructor) {
    std::string trace;
    auto* p = new Probe(trace);
    EXPECT_EQ(p->retainCount, 1);
    // At a count of 1, release runs dealloc and then deletes the object.
    p->release();
    EXPECT_EQ(trace, "d~");
}

TEST(NSObjectRelease, ObjectWithExtraCountSurvivesTheFirstRelease) {
    std::string trace;
    auto* p = new Probe(trace);
    // Set directly to stand for one extra retain.
    p->retainCount = 2;
    p->release();
    EXPECT_EQ(trace, "");
    EXPECT_EQ(p->retainCount, 1);
    p->release();
    EXPECT_EQ(trace, "d~");
}

TEST(NSObjectRelease, TimersAreObjectsWithoutTheirOwnDealloc) {
    // A plain TEST has no fixture, so it resets the global run loop itself before and after.
    ios::detail::resetRunLoopForTests();
    NSTimer* t = NSTimer::scheduledTimerWithTimeInterval(1.0, [] {}, false);
    NSObject* asObject = t;
    EXPECT_EQ(asObject->retainCount, 1);
    ios::detail::resetRunLoopForTests();
}

}  // namespace
