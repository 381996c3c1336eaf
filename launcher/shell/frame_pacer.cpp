// Frame pacing against the display's refresh, measured after each swap.
#include "shell/frame_pacer.h"

#include <SDL3/SDL_log.h>
#include <SDL3/SDL_timer.h>
#include <SDL3/SDL_video.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace ol {

namespace {
// Jitter in reading the clock after a swap that did wait for the display: below this
// share of a period a frame counts as on time and nothing is slept.
constexpr double kOnTimeShare = 0.02;
// While the rate is unknown. A swap that waits for the display returns on its beat, give or
// take the scheduler's wake-up; one that renders in software or only hands the frame on
// returns whenever its work is done, which varies with what is drawn.
constexpr double kFallbackRate = 60;
constexpr double kBeatTolerance = 0.04;  // share of the beat
constexpr int kOnBeatNeeded = 13;        // of the watched swaps' intervals
// A steady gap between swaps is the display's beat only if the swap waits for it: one that
// returns at once keeps the frames' own cost, as steady when each frame draws the same. So
// every other watched swap is made a little later. The display's beat absorbs the delay, a
// frame's cost grows by it, and its gaps then alternate. A share of what the previous swap
// waited keeps the delay within the display's period, so a waiting swap still makes the
// same refresh; the least delay stands well out of the tolerance of any cost that could
// pass for a display faster than the fallback pace.
constexpr double kDelayShareOfWait = 1.0 / 3;
constexpr double kLeastDelay = 0.001;
constexpr double kMostDelay = 0.003;
// Seconds before the swap is watched again: soon at first, as frames that load something
// (the first ones above all) break a beat or keep a slower one, then ever less often.
constexpr double kFirstWatchAgain = 1;
constexpr double kLatestWatchAgain = 30;

bool plausibleRate(double hz) { return hz >= kLowestRefreshRate && hz <= kHighestRefreshRate; }

bool sameBeat(double a, double b) { return std::fabs(a - b) <= kBeatTolerance * b; }

// The beat the swaps' ends keep: the middle gap between them, when nearly all gaps are that
// long and it is a rate a display can have; else 0.
template <size_t N>
double steadyBeat(const double (&ends)[N]) {
    std::array<double, N - 1> gaps;
    for (size_t i = 0; i < gaps.size(); ++i) gaps[i] = ends[i + 1] - ends[i];
    const auto middle = gaps.begin() + gaps.size() / 2;
    std::nth_element(gaps.begin(), middle, gaps.end());
    const double beat = *middle;
    const auto onBeat = std::count_if(gaps.begin(), gaps.end(), [&](double gap) { return sameBeat(gap, beat); });
    return beat > 0 && plausibleRate(1 / beat) && onBeat >= kOnBeatNeeded ? beat : 0;
}
}  // namespace

double refreshRateOf(const SDL_DisplayMode* mode) {
    if (!mode) return 0;
    double hz = mode->refresh_rate;
    if (mode->refresh_rate_numerator > 0 && mode->refresh_rate_denominator > 0)
        hz = double(mode->refresh_rate_numerator) / double(mode->refresh_rate_denominator);
    return plausibleRate(hz) ? hz : 0;
}

FramePacer::FramePacer(Seams seams, double hz) : seams_(std::move(seams)) {
    if (!seams_.clock) seams_.clock = [] { return double(SDL_GetTicksNS()) / 1e9; };
    if (!seams_.sleep) seams_.sleep = [](double s) { SDL_DelayPrecise(Uint64(s * 1e9)); };
    setRefreshRate(hz);
}

void FramePacer::setRefreshRate(double hz) {
    known_ = plausibleRate(hz);
    period_ = 1.0 / (known_ ? hz : kFallbackRate);
    learned_ = false;
    watched_ = 0;
    watchAgainAt_ = 0;
    watchAgainAfter_ = kFirstWatchAgain;
}

// Takes one swap's end while the swap is being watched; true while watching goes on (the
// frame is then let go unpaced, so the swap alone sets the beat).
bool FramePacer::watchSwap(double now) {
    swapEnds_[watched_++] = now;
    if (watched_ < kWatchedSwaps) return true;
    watched_ = 0;
    endWatch(now);
    return false;
}

// A beat found is followed, and none falls back to 60 a second. The next watch comes soon
// when this one changed the pace, as loading frames may have set it, else ever later.
void FramePacer::endWatch(double now) {
    const double beat = steadyBeat(swapEnds_);
    bool changed = false;
    if (beat > 0 && !(learned_ && sameBeat(beat, period_))) {
        changed = true;
        learned_ = true;
        period_ = beat;
        SDL_Log("launcher: the buffer swap keeps the display's beat, %.2f Hz: frames follow it", 1 / beat);
    } else if (beat == 0 && learned_) {
        changed = true;
        learned_ = false;
        period_ = 1 / kFallbackRate;
        SDL_Log("launcher: the buffer swap keeps no beat any more: frames are held to 60 a second");
    }
    if (changed) watchAgainAfter_ = kFirstWatchAgain;
    watchAgainAt_ = now + watchAgainAfter_;
    watchAgainAfter_ = std::min(watchAgainAfter_ * 2, kLatestWatchAgain);
}

void FramePacer::present() {
    double handedOver = seams_.clock();
    const bool watched = !known_ && (watched_ > 0 || handedOver >= watchAgainAt_);
    if (watched && watched_ % 2 == 1) {
        seams_.sleep(std::clamp(swapWait_ * kDelayShareOfWait, kLeastDelay, kMostDelay));
        handedOver = seams_.clock();
    }
    if (seams_.swap) seams_.swap();
    const double now = seams_.clock();
    swapWait_ = now - handedOver;
    if (watched && watchSwap(now)) {
        // Without the display's rate the fallback pace could hold a faster display back,
        // so the swap is watched unpaced first.
        released_ = now;
        started_ = true;
        return;
    }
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
