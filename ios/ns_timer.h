#pragma once
// Timers on a virtual clock that the host advances with ios::runTimersUntil.
// Nothing here reads the real time. Main thread only: actions run inside
// runTimersUntil on the caller's thread.
#include <functional>
#include <vector>

#include "ios/ns_object.h"

class NSTimer : public NSObject {
public:
    // A new timer due at ios::g_now + interval (an interval of 0 or less becomes
    // 0.0001), owned by the run loop. A one-shot timer is freed right after its
    // action has run, so whoever keeps the returned pointer must drop it in
    // that action (or when invalidating it first). A repeating or invalidated
    // timer is never freed: its pointer stays usable for the rest of the run.
    static NSTimer* scheduledTimerWithTimeInterval(double interval, std::function<void()> action,
                                                   bool repeats);

    // The timer never fires again. Invalidating twice changes nothing.
    void invalidate();

    double interval = 0.0;
    double fireDate = 0.0;
    bool repeats = false;
    bool valid = true;
    std::function<void()> action;
};

namespace ios {

// The virtual clock in seconds; 0 at start, never decreases.
extern double g_now;
// The scheduled timers in creation order: every repeating and every pending
// timer; invalidated ones stay listed, fired one-shot timers do not. The list
// is never destroyed, so the timers stay reachable until the process ends.
extern std::vector<NSTimer*>& g_timers;

// Fires every valid timer due at or before `target` in fire-date order (creation
// order on ties), each with the clock set to its fire date; a repeating timer
// that is behind fires once per missed period; a one-shot timer is freed
// after its action. Actions may schedule and invalidate timers. Afterwards
// the clock is max(clock, target).
void runTimersUntil(double target);

// The earliest fire date among valid timers, or 1e300 when there is none.
double nextTimerFireDate();

double runLoopNow();

namespace detail {
// Test seam: destroys every timer, empties the list and sets the clock to 0.
void resetRunLoopForTests();
}  // namespace detail

}  // namespace ios
