#pragma once
// The frame loop's pace: at most one frame per display refresh, whatever the buffer swap
// does. A swap with vertical sync waits for the display; many do not (software GL, vsync
// forced off, virtual machines, remote desktops) or wait only part of a period. The pacer
// measures the time between frames after the swap and sleeps what is left of the period.
#include <functional>

struct SDL_DisplayMode;

namespace ol {

// The display's refresh rate in frames a second: the exact fraction when SDL knows it,
// else the rounded rate, else 60.
double refreshRateOf(const SDL_DisplayMode* mode);

class FramePacer {
public:
    struct Seams {
        std::function<double()> clock;        // seconds, steady (SDL's nanosecond ticks by default)
        std::function<void(double)> sleep;    // seconds (SDL_DelayPrecise by default)
        std::function<void()> swap;           // the buffer swap; nothing by default
    };

    explicit FramePacer(Seams seams = {}, double hz = 60);

    // A rate of 0 or less (unknown) counts as 60.
    void setRefreshRate(double hz);
    double period() const { return period_; }

    // Swaps, then sleeps until one period has passed since the previous frame was let go.
    // A swap that already waited for the display leaves nothing to sleep; a frame that took
    // longer than a period is let go at once, and the next ones do not hurry to catch up.
    void present();

    // The next frame starts a new measure (after a pause in drawing, such as a hidden window).
    void restart() { started_ = false; }

private:
    Seams seams_;
    double period_ = 1.0 / 60;
    double released_ = 0;  // when the previous frame was let go, on the pacer's schedule
    bool started_ = false;
};

}  // namespace ol
