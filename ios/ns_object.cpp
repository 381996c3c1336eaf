/*
 * Drops one reference and, on reaching zero, runs dealloc() before deleting the object.
 */
#include "ios/ns_object.h"

void NSObject::release() {
    if (--retainCount == 0) {
        dealloc();
        // Nothing may touch a member after this line, because the object is gone.
        delete this;
    }
}
