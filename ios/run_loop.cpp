#include <algorithm>
#include <cmath>

#include "ios/ns_timer.h"

namespace ios {

double g_now = 0.0;
// The list itself is deliberately never freed, so the timers still pending at
// exit stay reachable through it for a leak checker.
std::vector<NSTimer*>& g_timers = *new std::vector<NSTimer*>();

namespace {

// The valid timer due first at or before target; the earlier one in the list on ties.
NSTimer* firstDue(double target) {
    NSTimer* chosen = nullptr;
    for (NSTimer* t : g_timers) {
        if (!t->valid || !(t->fireDate <= target)) continue;
        if (!chosen || t->fireDate < chosen->fireDate) chosen = t;
    }
    return chosen;
}

// A one-shot timer is done once its action has run: without this every meteor
// launch of a long session would stay listed and be scanned on every pass.
void retire(NSTimer* t) {
    const auto at = std::find(g_timers.begin(), g_timers.end(), t);
    if (at != g_timers.end()) g_timers.erase(at);
    t->release();
}

}  // namespace

void runTimersUntil(double target) {
    while (NSTimer* t = firstDue(target)) {
        if (t->fireDate > g_now) g_now = t->fireDate;
        if (t->repeats) {
            double next = t->fireDate + t->interval;
            if (g_now >= next)
                next += (std::floor((g_now - next) / t->interval) + 1.0) * t->interval;
            t->fireDate = next;
        } else {
            t->valid = false;
        }
        // The action may grow the list (moving its storage) or invalidate any
        // timer, so the next choice scans the list again from its start.
        if (t->action) t->action();
        if (!t->repeats) retire(t);
    }
    if (target > g_now) g_now = target;
}

double nextTimerFireDate() {
    double next = 1e300;
    for (const NSTimer* t : g_timers)
        if (t->valid && t->fireDate < next) next = t->fireDate;
    return next;
}

double runLoopNow() { return g_now; }

namespace detail {
void resetRunLoopForTests() {
    for (NSTimer* t : g_timers) delete t;
    g_timers.clear();
    g_now = 0.0;
}
}  // namespace detail

}  // namespace ios

NSTimer* NSTimer::scheduledTimerWithTimeInterval(double interval, std::function<void()> action,
                                                 bool repeats) {
    auto* t = new NSTimer();
    t->interval = interval > 0.0 ? interval : 0.0001;
    t->fireDate = ios::g_now + t->interval;
    t->repeats = repeats;
    t->valid = true;
    t->action = std::move(action);
    ios::g_timers.push_back(t);
    return t;
}

void NSTimer::invalidate() { valid = false; }
