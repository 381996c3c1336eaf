#pragma once
// Phone finger ids for touch-screen fingers. SDL's finger ids are arbitrary
// 64-bit numbers per touch device; the game needs small ids that never meet
// the fixed fingers (0 and 1 mouse, pointer and pinch; 7 spin; 9 the scripted
// tap) nor each other. A finger keeps its id from down to up.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::input {

class FingerIds {
public:
    // More live fingers than any touch screen reports; beyond this (lost "up"
    // events) new fingers are refused rather than growing without bound.
    static constexpr size_t kMaxLive = 32;

    // A new finger: the smallest id from 2 up that is neither reserved nor in
    // use. Returns -1 when kMaxLive fingers are already down. A finger that is
    // already known keeps its id.
    int32_t acquire(uint64_t device, uint64_t finger);
    // The id of a live finger, or -1.
    int32_t find(uint64_t device, uint64_t finger) const;
    // Ends a finger; returns its id, or -1 when it was not live.
    int32_t release(uint64_t device, uint64_t finger);
    size_t live() const { return live_.size(); }
    void clear() { live_.clear(); }

    static bool reserved(int32_t id) { return id == 0 || id == 1 || id == 7 || id == 9; }

private:
    struct Entry {
        uint64_t device, finger;
        int32_t id;
    };
    std::vector<Entry> live_;
};

}  // namespace plat::input
