#pragma once
// The iOS touch objects the game's touch methods receive: a finger
// (UITouch), a set of fingers (NSSet) and the event around them (UIEvent).
// The host builds them from the platform's touch events.
#include <cstdint>
#include <vector>

#include "ios/cg_types.h"
#include "ios/ns_object.h"

class UITouch : public NSObject {
public:
    CGPoint location{0, 0};          // device point, y down
    CGPoint previousLocation{0, 0};
    int32_t phase = 0;               // 0 began, 1 moved, 3 ended, 4 cancelled
    int32_t tapCount = 1;
};

// Holds its touches without retaining them, in insertion order.
class NSSet : public NSObject {
public:
    std::vector<UITouch*> objects;
    bool contains(const UITouch* t) const {
        for (const UITouch* o : objects)
            if (o == t) return true;
        return false;
    }
};

// Refers to the set of every touch down; the host releases that set.
class UIEvent : public NSObject {
public:
    NSSet* allTouches = nullptr;
};
