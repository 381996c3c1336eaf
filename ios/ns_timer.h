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
    // 0.0001). The run loop owns it for the rest of the run: it is never
    // destroyed, so the returned pointer stays usable after it fired or was
    // invalidated.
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
// Every timer ever scheduled, in creation order. Invalid timers stay listed.
// The list is never destroyed, so the timers stay reachable until the process ends.
extern std::vector<NSTimer*>& g_timers;

// Fires every valid timer due at or before `target` in fire-date order (creation
// order on ties), each with the clock set to its fire date; a repeating timer
// that is behind fires once per missed period. Actions may schedule and
// invalidate timers. Afterwards the clock is max(clock, target).
void runTimersUntil(double target);

// The earliest fire date among valid timers, or 1e300 when there is none.
double nextTimerFireDate();

double runLoopNow();

namespace detail {
// Test seam: destroys every timer, empties the list and sets the clock to 0.
void resetRunLoopForTests();
}  // namespace detail

}  // namespace ios
