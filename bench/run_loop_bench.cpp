// The run loop's cost per pass of the host's main loop (the due timers up to
// the game clock, then the next fire date the host sleeps until) with a frame
// timer and a tilt timer, after a number of one-shot timers have fired, as
// the meteor launches of a long session leave them: 10 000 is about two hours
// of play.
#include <benchmark/benchmark.h>

#include "ios/ns_timer.h"

namespace {

void BM_RunLoopPassAfterFiredTimers(benchmark::State& state) {
    ios::detail::resetRunLoopForTests();
    long ticks = 0;
    NSTimer::scheduledTimerWithTimeInterval(1.0 / 30.0, [&] { ++ticks; }, true);
    NSTimer::scheduledTimerWithTimeInterval(0.1, [] {}, true);
    const auto fired = static_cast<int>(state.range(0));
    for (int i = 0; i < fired; ++i) NSTimer::scheduledTimerWithTimeInterval(0.0001 * (i % 7 + 1), [] {}, false);
    ios::runTimersUntil(ios::g_now + 0.001);
    double game = ios::g_now;
    for (auto _ : state) {
        game += 1.0 / 30.0;
        ios::runTimersUntil(game);
        benchmark::DoNotOptimize(ios::nextTimerFireDate());
    }
    state.counters["listed"] = static_cast<double>(ios::g_timers.size());
    benchmark::DoNotOptimize(ticks);
    ios::detail::resetRunLoopForTests();
}
BENCHMARK(BM_RunLoopPassAfterFiredTimers)->Arg(0)->Arg(10000)->ArgName("fired")->Unit(benchmark::kNanosecond);

}  // namespace
