// Groups platform touch events into the game's touchesBegan/Moved/Ended/
// Cancelled calls with the iOS touch objects.
#include "game/app/touch_delivery.h"

namespace host {

namespace {

void call(TouchSink& sink, int32_t phase, NSSet* changed, UIEvent* event) {
    switch (phase) {
        case plat::kTouchBegan: sink.touchesBegan(changed, event); break;
        case plat::kTouchMoved: sink.touchesMoved(changed, event); break;
        case plat::kTouchEnded: sink.touchesEnded(changed, event); break;
        // Any phase other than began, moved or ended is delivered as a cancel.
        default: sink.touchesCancelled(changed, event); break;
    }
}

}  // namespace

void TouchTable::deliver(const std::vector<plat::TouchEvent>& events, TouchSink& sink) {
    size_t i = 0;
    while (i < events.size()) {
        const int32_t phase = events[i].phase;
        // end is the first index with a different phase. For began, began, moved, began this makes
        // three calls.
        size_t end = i;
        while (end < events.size() && events[end].phase == phase) ++end;

        auto* changed = new NSSet;
        std::vector<UITouch*> ended;
        for (; i < end; ++i) {
            const plat::TouchEvent& e = events[i];
            auto it = touches_.find(e.id);
            if (it != touches_.end()) {
                if (e.phase == plat::kTouchBegan) continue;  // already down
                UITouch* t = it->second;
                // previousLocation becomes the location from the last delivered event for this
                // finger.
                t->previousLocation = t->location;
                t->location = CGPoint{e.x, e.y};
                // Phases above 2 (ended and cancelled) take the finger out of the table. Its
                // object stays alive until after the call and is released afterwards.
                if (e.phase > 2) {
                    touches_.erase(it);
                    ended.push_back(t);
                }
                t->phase = e.phase;
                changed->objects.push_back(t);
            } else if (e.phase == plat::kTouchBegan) {
                auto* t = new UITouch;
                t->location = t->previousLocation = CGPoint{e.x, e.y};
                t->phase = plat::kTouchBegan;
                touches_[e.id] = t;
                changed->objects.push_back(t);
            }
            // Any other phase for a finger that is not down: dropped.
        }

        // When every event in a run was dropped, no call is made.
        if (!changed->objects.empty()) {
            auto* all = new NSSet;
            // allTouches lists the fingers still down in id order, then adds the fingers that just
            // ended, since those are no longer in the table.
            for (const auto& [id, t] : touches_) all->objects.push_back(t);
            for (UITouch* t : changed->objects)
                if (!all->contains(t)) all->objects.push_back(t);
            auto* event = new UIEvent;
            event->allTouches = all;
            call(sink, phase, changed, event);
            // The set and the event are released right after the call, so the sink must not keep
            // them.
            all->release();
            event->release();
        }
        changed->release();
        for (UITouch* t : ended) t->release();
    }
}

TouchTable::~TouchTable() {
    for (auto& [id, t] : touches_) t->release();
}

std::vector<std::pair<float, float>> TouchTable::locations() const {
    std::vector<std::pair<float, float>> out;
    out.reserve(touches_.size());
    for (const auto& [id, t] : touches_) out.emplace_back(t->location.x, t->location.y);
    return out;
}

}  // namespace host
