#pragma once
// The frame loop's pace: at most one frame per display refresh, whatever the buffer swap
// does. A swap with vertical sync waits for the display; many do not (software GL, vsync
// forced off, virtual machines, remote desktops) or wait only part of a period. The pacer
// measures the time between frames after the swap and sleeps what is left of the period.
#include <functional>

struct SDL_DisplayMode;

namespace ol {

// Rates a display can really have. Some drivers report 0 or 1 Hz for "the hardware's
// default" (basic display adapters, virtual machines, remote sessions), which SDL passes
// on as a mode of 1/1 Hz; anything outside this range says nothing about the display.
constexpr double kLowestRefreshRate = 20;
constexpr double kHighestRefreshRate = 1000;

// The display's refresh rate in frames a second: the exact fraction when SDL knows it,
// else the rounded rate; 0 when there is no mode or the rate it gives is not plausible.
double refreshRateOf(const SDL_DisplayMode* mode);

class FramePacer {
public:
    struct Seams {
        std::function<double()> clock;        // seconds, steady (SDL's nanosecond ticks by default)
        std::function<void(double)> sleep;    // seconds (SDL_DelayPrecise by default)
        std::function<void()> swap;           // the buffer swap; nothing by default
    };

    explicit FramePacer(Seams seams = {}, double hz = 60);

    // A rate outside what a display can have (0 included) is unknown: the pacer then lets a
    // few frames go unpaced and watches the swap, holding every other one back a little
    // before it. Swaps that keep a steady beat all the same are waiting for the display,
    // whose period that beat is; a beat that moves with the hold is the frames' own cost,
    // and frames are then held to 60 a second. Either way the swap is watched again, soon
    // at first and then ever less often, so that no start-up frames set the pace for good.
    void setRefreshRate(double hz);
    double period() const { return period_; }
    bool rateKnown() const { return known_; }

    // Swaps, then sleeps until one period has passed since the previous frame was let go.
    // A swap that already waited for the display leaves nothing to sleep; a frame that took
    // longer than a period is let go at once, and the next ones do not hurry to catch up.
    void present();

    // The next frame starts a new measure (after a pause in drawing, such as a hidden window).
    void restart() {
        started_ = false;
        watched_ = 0;
    }

private:
    Seams seams_;
    double period_ = 1.0 / 60;
    bool known_ = true;
    double released_ = 0;        // when the previous frame was let go, on the pacer's schedule
    bool started_ = false;
    // While the rate is unknown: the swaps being watched, and when to watch them again.
    static constexpr int kWatchedSwaps = 16;
    bool learned_ = false;       // period_ is the beat the swap was last seen to keep
    int watched_ = 0;
    double swapEnds_[kWatchedSwaps] = {};
    double swapWait_ = 0;        // how long the previous swap took to return
    double watchAgainAt_ = 0;
    double watchAgainAfter_ = 1;

    bool watchSwap(double now);
    void endWatch(double now);
};

}  // namespace ol
