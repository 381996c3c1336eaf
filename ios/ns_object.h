#pragma once
// The reference-counted base of every game object. Each object has one owner,
// which creates it with a count of 1 and releases it once; the release runs
// dealloc() (give back what init acquired) and then deletes the object.
#include <cstdint>

class NSObject {
public:
    NSObject() = default;
    NSObject(const NSObject&) = delete;
    NSObject& operator=(const NSObject&) = delete;

    // Virtual table slots: complete destructor, deleting destructor, dealloc.
    virtual ~NSObject() = default;
    virtual void dealloc() {}

    // Decrements the count; when it drops from 1 to 0, calls dealloc() and then
    // deletes the object. A release of an object already at 0 does nothing more
    // than count down, so a stray second release cannot free it twice.
    void release();

    int32_t retainCount = 1;
};
