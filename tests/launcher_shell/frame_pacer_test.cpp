// The frame loop's pace on a fake clock: whatever the swap does, the loop shows no more
// frames than the display refreshes, and no fewer when the work fits in a period.
#include <gtest/gtest.h>

#include <SDL3/SDL_video.h>

#include <cmath>
#include <vector>

#include "shell/frame_pacer.h"

namespace {

enum class Swap { AtOnce, QuarterPeriod, WaitsForDisplay };

// A fake clock and a display of `hz`, whose swap does what is given: the pacer's seams.
struct FakeScreen {
    double t = 0;
    double period;
    Swap swap;
    bool shown = false;  // the frame's swap has returned
    double slept = 0;    // seconds asked of the sleep
    double held = 0;     // of those, after the swap: a frame shown and then held back

    FakeScreen(double hz, Swap swap) : period(1 / hz), swap(swap) {}

    ol::FramePacer::Seams seams() {
        ol::FramePacer::Seams s;
        s.clock = [this] { return t; };
        s.sleep = [this](double d) {
            EXPECT_GT(d, 0);
            slept += d;
            if (shown) held += d;
            t += d;
        };
        s.swap = [this] {
            if (swap == Swap::QuarterPeriod) t += period / 4;
            // Vertical sync: the swap returns at the display's next refresh.
            if (swap == Swap::WaitsForDisplay) t = std::floor(t / period + 1) * period;
            shown = true;
        };
        return s;
    }

    // One frame of `work` seconds through the pacer; when it was let go.
    double frame(ol::FramePacer& pacer, double work) {
        shown = false;
        t += work;
        pacer.present();
        return t;
    }
};

struct PacedRun {
    double framesPerSecond = 0;
    double longestGap = 0;  // between two frames let go, seconds
    double slept = 0;       // seconds asked of the sleep
    double held = 0;        // of those, after the frame's swap
};

// `frames` frames of `work` seconds each on a display of `hz`, with the swap given; the
// pacer is told `toldHz`, the display's own rate unless given.
// `jitter` spreads the work over up to that much more, as drawing in software does.
PacedRun runLoop(double hz, Swap swap, double work, int frames = 600, double toldHz = -1, double jitter = 0) {
    FakeScreen screen(hz, swap);
    ol::FramePacer pacer(screen.seams(), toldHz < 0 ? hz : toldHz);
    PacedRun r;
    double first = 0, last = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = screen.frame(pacer, work + jitter * ((i * 7) % 5) / 4);
        if (i == 0) first = t;
        if (i > 0) r.longestGap = std::max(r.longestGap, t - last);
        last = t;
    }
    r.framesPerSecond = (frames - 1) / (last - first);
    r.slept = screen.slept;
    r.held = screen.held;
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
    EXPECT_EQ(ol::refreshRateOf(nullptr), 0);
    EXPECT_EQ(ol::refreshRateOf(&m), 0);  // unknown
    m.refresh_rate = 75;
    EXPECT_EQ(ol::refreshRateOf(&m), 75);
    m.refresh_rate = 59.94f;
    m.refresh_rate_numerator = 60000;
    m.refresh_rate_denominator = 1001;
    EXPECT_DOUBLE_EQ(ol::refreshRateOf(&m), 60000.0 / 1001.0);
    m.refresh_rate_denominator = 0;  // half a fraction: the rounded rate
    EXPECT_FLOAT_EQ(float(ol::refreshRateOf(&m)), 59.94f);
    ol::FramePacer pacer({}, 0);
    EXPECT_FALSE(pacer.rateKnown());
    EXPECT_DOUBLE_EQ(pacer.period(), 1.0 / 60);
    pacer.setRefreshRate(144);
    EXPECT_TRUE(pacer.rateKnown());
    EXPECT_DOUBLE_EQ(pacer.period(), 1.0 / 144);
}

// Modes a display cannot really have: some drivers report 0 or 1 Hz for "the hardware's
// default", which SDL turns into 1/1. They count as unknown, and a loop whose swap waits for
// the display then runs at the display's rate, never at the reported one.
TEST(FramePacer, ImplausibleRatesLeaveTheLoopToTheDisplay) {
    struct Mode {
        int num, den;
        float rounded;
    } modes[] = {{1, 1, 1}, {0, 0, 0}, {2, 1, 2}, {100000, 1, 100000}, {0, 0, 1}, {19, 1, 19}};
    for (const Mode& mode : modes) {
        SDL_DisplayMode m{};
        m.refresh_rate_numerator = mode.num;
        m.refresh_rate_denominator = mode.den;
        m.refresh_rate = mode.rounded;
        const double told = ol::refreshRateOf(&m);
        EXPECT_EQ(told, 0) << mode.num << "/" << mode.den;
        for (double displayHz : {60.0, 144.0}) {
            for (double work : {0.001, 0.004}) {
                const PacedRun r = runLoop(displayHz, Swap::WaitsForDisplay, work, 600, told);
                EXPECT_NEAR(r.framesPerSecond, displayHz, displayHz * 0.005)
                    << mode.num << "/" << mode.den << " on " << displayHz << " Hz, work " << work;
                // While the swap is watched some frames are swapped a little later, within the
                // display's period: no frame misses its refresh, and none is held once shown.
                EXPECT_LE(r.longestGap, 1 / displayHz + 1e-9) << mode.num << "/" << mode.den << " on " << displayHz;
                EXPECT_EQ(r.held, 0) << mode.num << "/" << mode.den << " on " << displayHz << " Hz";
            }
        }
        // A swap that does not wait is still held to 60 a second rather than spinning (at
        // 2000 and about 200 frames a second here), but for the few frames in which the
        // swap is watched now and then.
        const PacedRun free = runLoop(240, Swap::AtOnce, 0.0005, 600, told);
        EXPECT_GT(free.slept, 0) << mode.num << "/" << mode.den;
        EXPECT_LT(free.framesPerSecond, 70) << mode.num << "/" << mode.den;
        const PacedRun software = runLoop(240, Swap::AtOnce, 0.003, 600, told, 0.004);
        EXPECT_GT(software.slept, 0) << mode.num << "/" << mode.den;
        EXPECT_LT(software.framesPerSecond, 70) << mode.num << "/" << mode.den;
    }
}

// Frames that load something (the first ones above all) break the swap's beat while it is
// watched: the watch is soon repeated, and from then on the display alone paces the loop.
TEST(FramePacer, ABeatBrokenByLoadingIsLearnedSoonAfter) {
    const double hz = 144, period = 1 / hz;
    double t = 0, slept = 0;
    ol::FramePacer::Seams seams;
    seams.clock = [&] { return t; };
    seams.sleep = [&](double s) {
        slept += s;
        t += s;
    };
    seams.swap = [&] { t = std::floor(t / period + 1) * period; };
    ol::FramePacer pacer(seams, 0);
    std::vector<double> released;
    for (int i = 0; i < 1200; ++i) {
        t += i % 4 == 0 && i < 16 ? 0.2 : 0.001;  // four frames that load, among the first watched
        pacer.present();
        released.push_back(t);
    }
    // Within a few seconds every frame follows the display's refresh, and nothing more is slept.
    size_t settled = 0;
    for (size_t i = 1; i < released.size(); ++i)
        if (std::fabs(released[i] - released[i - 1] - period) > 1e-9) settled = i;
    EXPECT_LT(released[settled], 3.0) << "frame " << settled;
    const double sleptWhenSettled = slept;
    for (int i = 0; i < 300; ++i) {
        t += 0.001;
        pacer.present();
    }
    EXPECT_EQ(slept, sleptWhenSettled);
}

// A swap that returns at once (vertical sync off in the driver, a fast path) keeps the
// frames' own cost, as steady as a display's beat when each frame costs the same. That is
// no display to follow: the loop is held to about 60 frames a second, not hundreds.
TEST(FramePacer, ASteadyFrameCostIsNoDisplayBeat) {
    for (double cost : {0.0015, 0.002, 0.003, 0.005}) {
        FakeScreen screen(240, Swap::AtOnce);
        ol::FramePacer pacer(screen.seams(), 0);
        int frames = 0;
        while (screen.frame(pacer, cost) < 10) ++frames;
        EXPECT_NEAR(frames / 10.0, 60, 7) << "cost " << cost;
    }
}

// Frames that load at start-up cost more than a period, and a swap that waits for the display
// then keeps every second or third refresh: a beat, but not the display's. It is watched
// again, and soon after loading every frame follows the display's refresh.
TEST(FramePacer, ABeatLearnedWhileLoadingIsNotKeptForTheSession) {
    struct Case {
        double hz, loadingCost;
    } cases[] = {{60, 0.018}, {60, 0.040}, {144, 0.008}};
    for (const Case& c : cases) {
        FakeScreen screen(c.hz, Swap::WaitsForDisplay);
        ol::FramePacer pacer(screen.seams(), 0);
        double last = 0, settledAt = 0;
        while (last < 60) {  // the first two seconds load
            const double t = screen.frame(pacer, last < 2 ? c.loadingCost : 0.001);
            if (std::fabs(t - last - screen.period) > 1e-9) settledAt = t;
            last = t;
        }
        EXPECT_LT(settledAt, 10) << c.hz << " Hz, loading frames of " << c.loadingCost;
    }
}

// A beat once learned is watched again too: a swap that stops waiting for the display (vertical
// sync turned off while running) is then no display to follow, and frames go back to 60 a second.
TEST(FramePacer, ABeatThatStopsIsNoLongerFollowed) {
    FakeScreen screen(144, Swap::WaitsForDisplay);
    ol::FramePacer pacer(screen.seams(), 0);
    int framesFrom10To20 = 0;
    for (double t = 0; t < 20; t = screen.frame(pacer, 0.002)) {
        if (t >= 2) screen.swap = Swap::AtOnce;
        framesFrom10To20 += t >= 10;
    }
    EXPECT_NEAR(framesFrom10To20 / 10.0, 60, 7);
}

}  // namespace
