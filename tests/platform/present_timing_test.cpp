// The clock and the sleep of the host loop, and an idle presentation loop that
// must sleep rather than spin when nothing (no vsync) paces it.
#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <limits>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

#include "platform/platform.h"
#include "render_gl_fixture.h"

namespace {

// CPU seconds used by the calling thread alone. The process's total would
// count the software GL driver's threads too, and on a busy machine each of
// their frames costs more; what a loop does itself shows in its own thread.
double threadCpuSeconds() {
#ifdef _WIN32
    FILETIME create, exit, kernel, user;
    GetThreadTimes(GetCurrentThread(), &create, &exit, &kernel, &user);
    auto sec = [](const FILETIME& f) {
        return ((static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime) * 1e-7;
    };
    return sec(kernel) + sec(user);
#else
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
#endif
}

// Waits for the wall clock to reach t without resting: the loop a resting wait is
// held against, measured in the same test so that both get the same machine.
void spinUntil(double t) {
    while (plat::nowSeconds() < t) {
    }
}

// The share of a core the calling thread takes while it waits after each of
// `rounds` rounds of `work`. Each wait lasts at least half a round past the
// work, so a busy machine that slows the work still leaves waits to measure;
// the work's own cost, which load changes, is not counted.
double waitingShare(int rounds, double roundSeconds, const std::function<void()>& work, void (*wait)(double)) {
    double cpu = 0, wall = 0, next = plat::nowSeconds();
    for (int i = 0; i < rounds; ++i) {
        work();
        const double from = plat::nowSeconds(), cpu0 = threadCpuSeconds();
        next = std::max(next + roundSeconds, from + roundSeconds / 2);
        wait(next);
        cpu += threadCpuSeconds() - cpu0;
        wall += plat::nowSeconds() - from;
    }
    return cpu / wall;
}

// Whether plat::sleepUntil(t) returns within `limit` seconds. It runs on a
// thread of its own, so a sleep that would last an hour fails here instead
// of holding up the test program; such a thread is left to sleep on.
bool sleepReturnsWithin(double t, double limit) {
    std::promise<void> returned;
    std::future<void> seen = returned.get_future();
    std::thread sleeper([t, p = std::move(returned)]() mutable {
        plat::sleepUntil(t);
        p.set_value();
    });
    if (seen.wait_for(std::chrono::duration<double>(limit)) != std::future_status::ready) {
        sleeper.detach();
        return false;
    }
    sleeper.join();
    return true;
}

// The clock the checks below read must see a thread that works: else a
// spinning loop would pass them.
TEST(PresentTiming, ThreadClockCountsABusyLoop) {
    const double cpu0 = threadCpuSeconds(), wall0 = plat::nowSeconds();
    double cpu = 0;
    // However little of a core this thread gets, a minute of wall time brings
    // it its 50 ms.
    while (cpu < 0.05 && plat::nowSeconds() - wall0 < 60.0) cpu = threadCpuSeconds() - cpu0;
    EXPECT_GE(cpu, 0.05) << "over " << plat::nowSeconds() - wall0 << " s of wall time";
}

TEST(PresentTiming, SleepUntilMeetsItsDeadline) {
    const double t = plat::nowSeconds() + 0.03;
    plat::sleepUntil(t);
    EXPECT_GE(plat::nowSeconds(), t);
    // A deadline in the past (an hour ago, as far back as the longest single
    // sleep) or no deadline at all returns at once. Sleeping on either would
    // last an hour or for ever; half a minute allows for any busy machine.
    EXPECT_TRUE(sleepReturnsWithin(plat::nowSeconds() - 3600.0, 30.0)) << "a deadline an hour ago";
    EXPECT_TRUE(sleepReturnsWithin(std::numeric_limits<double>::quiet_NaN(), 30.0)) << "a NaN deadline";
}

TEST(PresentTiming, SleepingDoesNotSpin) {
    const double resting = waitingShare(20, 0.02, [] {}, plat::sleepUntil);
    const double spinning = waitingShare(20, 0.02, [] {}, spinUntil);
    EXPECT_LT(resting, spinning * 0.25) << "resting " << resting << ", spinning " << spinning;
}

// 30 frames a second with swap interval 1 and no vsync behind it (as under
// Xvfb or the offscreen driver): the loop must rest between frames.
TEST(PresentTiming, IdlePresentationLoopRests) {
    // The smallest frame, so the software GL driver's own work (a multisampled
    // resolve costs it about 12 ms) does not hide what the loop does.
    ov::Config cfg;
    cfg.display.render = "original";
    rendertest::Platform p(cfg);
    ASSERT_TRUE(p.ok());
    auto frame = [] {
        plat::bindGameFramebuffer();
        glClearColor(0, 0, 0.3f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        plat::present();
        SDL_GL_SwapWindow(plat::window());
    };
    // The driver compiles its shaders during the first frames.
    for (int i = 0; i < 5; ++i) frame();
    // A busy machine leaves a spinning loop only part of a core, so the resting loop is
    // held against the same loop made to spin.
    const double resting = waitingShare(24, 1.0 / 30.0, frame, plat::sleepUntil);
    const double spinning = waitingShare(24, 1.0 / 30.0, frame, spinUntil);
    EXPECT_LT(resting, spinning * 0.25) << "resting " << resting << ", spinning " << spinning;
}

}  // namespace
