#pragma once
// Turns one pass's platform touch events into the calls the game's touch
// methods expect: runs of consecutive events with the same phase become one
// call each, with the set of the fingers that changed and an event that holds
// every finger down. Main thread.
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "game/app/ui_touch.h"
#include "platform/touch_event.h"

namespace host {

// Receives the deliveries; the game's delegate stands behind it in the
// program, a recorder in tests. The objects are valid during the call only.
class TouchSink {
public:
    virtual ~TouchSink() = default;
    virtual void touchesBegan(NSSet* touches, UIEvent* event) = 0;
    virtual void touchesMoved(NSSet* touches, UIEvent* event) = 0;
    virtual void touchesEnded(NSSet* touches, UIEvent* event) = 0;
    virtual void touchesCancelled(NSSet* touches, UIEvent* event) = 0;
};

class TouchTable {
public:
    TouchTable() = default;
    TouchTable(const TouchTable&) = delete;
    TouchTable& operator=(const TouchTable&) = delete;
    // Releases the fingers still down (the run is over; the game never sees
    // them again).
    ~TouchTable();

    // Delivers `events` in order. An event for a finger that is not down
    // (other than a "began") and a second "began" for a finger already down
    // are dropped.
    void deliver(const std::vector<plat::TouchEvent>& events, TouchSink& sink);

    // Locations of the fingers down, in id order.
    std::vector<std::pair<float, float>> locations() const;
    size_t live() const { return touches_.size(); }

private:
    std::map<int32_t, UITouch*> touches_;
};

}  // namespace host
