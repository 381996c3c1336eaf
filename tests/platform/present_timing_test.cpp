// The clock and the sleep of the host loop, and an idle presentation loop that
// must sleep rather than spin when nothing (no vsync) paces it.
#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>
#include <gtest/gtest.h>

#include <limits>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#endif

#include "platform/platform.h"
#include "render_gl_fixture.h"

namespace {

// CPU seconds used by the whole process (all threads, the GL driver's too).
double processCpuSeconds() {
#ifdef _WIN32
    FILETIME create, exit, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &create, &exit, &kernel, &user);
    auto sec = [](const FILETIME& f) {
        return ((static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime) * 1e-7;
    };
    return sec(kernel) + sec(user);
#else
    struct rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec * 1e-6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec * 1e-6;
#endif
}

TEST(PresentTiming, SleepUntilMeetsItsDeadline) {
    const double t = plat::nowSeconds() + 0.03;
    plat::sleepUntil(t);
    EXPECT_GE(plat::nowSeconds(), t);
    // A deadline in the past (or no deadline at all) returns at once.
    const double before = plat::nowSeconds();
    plat::sleepUntil(before - 5.0);
    plat::sleepUntil(std::numeric_limits<double>::quiet_NaN());
    EXPECT_LT(plat::nowSeconds() - before, 0.25);
}

TEST(PresentTiming, SleepingDoesNotSpin) {
    const double cpu0 = processCpuSeconds(), wall0 = plat::nowSeconds();
    for (int i = 0; i < 20; ++i) plat::sleepUntil(plat::nowSeconds() + 0.02);
    const double cpu = processCpuSeconds() - cpu0, wall = plat::nowSeconds() - wall0;
    EXPECT_LT(cpu, wall * 0.25) << "cpu " << cpu << " s over " << wall << " s";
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
    const double cpu0 = processCpuSeconds(), wall0 = plat::nowSeconds();
    double next = wall0;
    for (int i = 0; i < 24; ++i) {
        frame();
        next += 1.0 / 30.0;
        plat::sleepUntil(next);
    }
    const double cpu = processCpuSeconds() - cpu0, wall = plat::nowSeconds() - wall0;
    // A spinning loop would use at least one full core (cpu >= wall).
    EXPECT_LT(cpu, wall * 0.5) << "cpu " << cpu << " s over " << wall << " s";
}

}  // namespace
