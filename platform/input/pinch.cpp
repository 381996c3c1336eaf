/*
 * Runs one synthetic two-finger pinch at a time. A starting pass emits two Began touches and
 * empties the queue. Later passes move both fingers symmetrically about the centre, and the pass
 * after the last move emits Ended.
 */
#include "platform/input/pinch.h"

#include <algorithm>
#include <cmath>

namespace plat::input {

void stepPinch(PinchState& p, float& queue, bool blocked, std::vector<TouchEvent>& out) {
    if (p.active) {
        p.frame += 1;
        // Half distance moves linearly as frame runs from 1 to frames + 1, and the extra pass
        // repeats endHalf with Ended; e.g. queue 30 gives endHalf 90, and frame 3 gives 60 + 0.5 *
        // 30 = 75.
        float d = p.startHalf + std::min(float(p.frame) / float(p.frames), 1.0f) * (p.endHalf - p.startHalf);
        int32_t phase = kTouchMoved;
        if (p.frame > p.frames) {
            phase = kTouchEnded;
            p.active = false;
        }
        out.push_back(TouchEvent{phase, kFingerPointer, p.cx - d, p.cy});
        out.push_back(TouchEvent{phase, kFingerPinch2, p.cx + d, p.cy});
        return;
    }
    if (!std::isfinite(queue)) queue = 0;
    if (queue == 0 || blocked) return;
    p.active = true;
    p.frame = 0;
    p.frames = 6;
    p.cx = 160;
    p.cy = 240;
    p.startHalf = 60;
    p.endHalf = std::clamp(60 + queue, 10.0f, 150.0f);
    queue = 0;
    out.push_back(TouchEvent{kTouchBegan, kFingerPointer, p.cx - p.startHalf, p.cy});
    out.push_back(TouchEvent{kTouchBegan, kFingerPinch2, p.cx + p.startHalf, p.cy});
}

}  // namespace plat::input
