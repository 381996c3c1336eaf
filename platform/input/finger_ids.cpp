/*
 * Keeps a list of live fingers, each an SDL device and finger pair with its phone id. acquire,
 * find and release all search this list linearly, which stays cheap under the 32-entry cap.
 */
#include "platform/input/finger_ids.h"

#include <algorithm>

namespace plat::input {

int32_t FingerIds::find(uint64_t device, uint64_t finger) const {
    for (const Entry& e : live_)
        if (e.device == device && e.finger == finger) return e.id;
    return -1;
}

int32_t FingerIds::acquire(uint64_t device, uint64_t finger) {
    int32_t known = find(device, finger);
    if (known >= 0) return known;
    if (live_.size() >= kMaxLive) return -1;
    auto inUse = [&](int32_t id) {
        return std::any_of(live_.begin(), live_.end(), [&](const Entry& e) { return e.id == id; });
    };
    int32_t id = 2;
    while (reserved(id) || inUse(id)) ++id;
    live_.push_back(Entry{device, finger, id});
    return id;
}

int32_t FingerIds::release(uint64_t device, uint64_t finger) {
    for (auto it = live_.begin(); it != live_.end(); ++it) {
        if (it->device == device && it->finger == finger) {
            int32_t id = it->id;
            // Erasing frees the id, so the next acquire can reuse it.
            live_.erase(it);
            return id;
        }
    }
    return -1;
}

}  // namespace plat::input
