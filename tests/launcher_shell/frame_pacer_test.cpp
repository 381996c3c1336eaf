// The frame loop's pace on a fake clock: whatever the swap does, the loop shows no more
// frames than the display refreshes, and no fewer when the work fits in a period.
#include <gtest/gtest.h>

#include <SDL3/SDL_video.h>

#include <cmath>
#include <vector>

#include "shell/frame_pacer.h"

namespace {

enum class Swap { AtOnce, QuarterPeriod, WaitsForDisplay };

struct PacedRun {
    double framesPerSecond = 0;
    double longestGap = 0;  // between two frames let go, seconds
    double slept = 0;       // seconds asked of the sleep
};

// `frames` frames of `work` seconds each on a display of `hz`, with the swap given.
PacedRun runLoop(double hz, Swap swap, double work, int frames = 600) {
    double t = 0;
    PacedRun r;
    const double period = 1.0 / hz;
    ol::FramePacer::Seams seams;
    seams.clock = [&] { return t; };
    seams.sleep = [&](double s) {
        EXPECT_GT(s, 0);
        r.slept += s;
        t += s;
    };
    seams.swap = [&] {
        if (swap == Swap::QuarterPeriod) t += period / 4;
        // Vertical sync: the swap returns at the display's next refresh.
        if (swap == Swap::WaitsForDisplay) t = std::floor(t / period + 1) * period;
    };
    ol::FramePacer pacer(seams, hz);
    double first = 0, last = 0;
    for (int i = 0; i < frames; ++i) {
        t += work;
        pacer.present();
        if (i == 0) first = t;
        if (i > 0) r.longestGap = std::max(r.longestGap, t - last);
        last = t;
    }
    r.framesPerSecond = (frames - 1) / (last - first);
    return r;
}

TEST(FramePacer, OneFramePerRefreshWhateverTheSwapDoes) {
    struct Case {
        double hz;
        Swap swap;
        double work;
    } cases[] = {
        {60, Swap::AtOnce, 0.001},          {60, Swap::QuarterPeriod, 0.001}, {60, Swap::WaitsForDisplay, 0.001},
        {60, Swap::AtOnce, 0.012},          {60, Swap::QuarterPeriod, 0.008}, {60, Swap::WaitsForDisplay, 0.012},
        {144, Swap::AtOnce, 0.0005},        {144, Swap::QuarterPeriod, 0.001}, {144, Swap::WaitsForDisplay, 0.002},
        {59.94, Swap::AtOnce, 0.002},       {59.94, Swap::QuarterPeriod, 0.002},
    };
    for (const Case& c : cases) {
        const PacedRun r = runLoop(c.hz, c.swap, c.work);
        const int kind = int(c.swap);
        EXPECT_NEAR(r.framesPerSecond, c.hz, c.hz * 0.005) << c.hz << " Hz, swap " << kind << ", work " << c.work;
        EXPECT_LE(r.longestGap, 1.0 / c.hz + 1e-9) << c.hz << " Hz, swap " << kind;
        // A swap that waits for the display already paces the loop: nothing to sleep.
        if (c.swap == Swap::WaitsForDisplay) {
            EXPECT_EQ(r.slept, 0) << c.hz << " Hz, work " << c.work;
        }
    }
}

TEST(FramePacer, ALateFrameIsNotFollowedByABurst) {
    double t = 0;
    std::vector<double> sleeps;
    ol::FramePacer::Seams seams;
    seams.clock = [&] { return t; };
    seams.sleep = [&](double s) {
        sleeps.push_back(s);
        t += s;
    };
    ol::FramePacer pacer(seams, 60);
    const double p = pacer.period();
    double last = 0;
    std::vector<double> gaps;
    for (int i = 0; i < 6; ++i) {
        t += i == 2 ? 0.1 : 0.002;  // the third frame stalls for 100 ms
        pacer.present();
        if (i > 0) gaps.push_back(t - last);
        last = t;
    }
    EXPECT_NEAR(gaps[1], 0.1, 1e-9);  // the stalled frame is let go at once
    for (size_t i = 2; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], p, 1e-9) << i;
    // After a pause in drawing the next frame is let go at once, too.
    pacer.restart();
    const double before = t;
    t += 0.001;
    pacer.present();
    EXPECT_NEAR(t - before, 0.001, 1e-12);
}

TEST(FramePacer, RefreshRateFromTheDisplayMode) {
    SDL_DisplayMode m{};
    EXPECT_EQ(ol::refreshRateOf(nullptr), 60);
    EXPECT_EQ(ol::refreshRateOf(&m), 60);  // unknown
    m.refresh_rate = 75;
    EXPECT_EQ(ol::refreshRateOf(&m), 75);
    m.refresh_rate = 59.94f;
    m.refresh_rate_numerator = 60000;
    m.refresh_rate_denominator = 1001;
    EXPECT_DOUBLE_EQ(ol::refreshRateOf(&m), 60000.0 / 1001.0);
    m.refresh_rate_denominator = 0;  // half a fraction: the rounded rate
    EXPECT_FLOAT_EQ(float(ol::refreshRateOf(&m)), 59.94f);
    ol::FramePacer pacer({}, 0);
    EXPECT_DOUBLE_EQ(pacer.period(), 1.0 / 60);
    pacer.setRefreshRate(144);
    EXPECT_DOUBLE_EQ(pacer.period(), 1.0 / 144);
}

}  // namespace
