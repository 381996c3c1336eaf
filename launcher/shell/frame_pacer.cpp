// Frame pacing against the display's refresh, measured after each swap.
#include "shell/frame_pacer.h"

#include <SDL3/SDL_timer.h>
#include <SDL3/SDL_video.h>

#include <utility>

namespace ol {

namespace {
// Jitter in reading the clock after a swap that did wait for the display: below this
// share of a period a frame counts as on time and nothing is slept.
constexpr double kOnTimeShare = 0.02;
}  // namespace

double refreshRateOf(const SDL_DisplayMode* mode) {
    if (!mode) return 60;
    if (mode->refresh_rate_numerator > 0 && mode->refresh_rate_denominator > 0)
        return double(mode->refresh_rate_numerator) / double(mode->refresh_rate_denominator);
    if (mode->refresh_rate > 0) return mode->refresh_rate;
    return 60;
}

FramePacer::FramePacer(Seams seams, double hz) : seams_(std::move(seams)) {
    if (!seams_.clock) seams_.clock = [] { return double(SDL_GetTicksNS()) / 1e9; };
    if (!seams_.sleep) seams_.sleep = [](double s) { SDL_DelayPrecise(Uint64(s * 1e9)); };
    setRefreshRate(hz);
}

void FramePacer::setRefreshRate(double hz) { period_ = 1.0 / (hz > 0 ? hz : 60); }

void FramePacer::present() {
    if (seams_.swap) seams_.swap();
    const double now = seams_.clock();
    const double due = released_ + period_;
    if (!started_ || now >= due - kOnTimeShare * period_) {
        // On time or late: let go now. The schedule restarts here, so a late frame is
        // not followed by a burst of short ones, and a swap that follows the display's
        // own refresh never drifts against it.
        released_ = now;
        started_ = true;
        return;
    }
    seams_.sleep(due - now);
    // On the schedule, not the wake-up: the sleep's overshoot does not slow the rate.
    released_ = due;
}

}  // namespace ol
