#pragma once
// Windows: a file another program holds, let go exactly when the code under test
// pauses before its first retry, however slow the machine.
#ifdef _WIN32
#include <functional>

#include "support/sharing_retry.h"

namespace heldfile {

// What lets the held file go; empty once it has been let go.
inline std::function<void()> gLetGo;
inline int gPausesSeen = 0;

inline void letGo() {
    if (gLetGo) gLetGo();
    gLetGo = nullptr;
}

inline void onRetryPause() {
    ++gPausesSeen;
    letGo();
}

// Holds the file through `letGoFn` until the first retry pause, or the end of the test.
struct Held {
    explicit Held(std::function<void()> letGoFn) {
        gPausesSeen = 0;
        gLetGo = std::move(letGoFn);
        ov::setSharingRetryFnForTests(onRetryPause);
    }
    ~Held() {
        ov::setSharingRetryFnForTests(nullptr);
        letGo();
    }
};

}  // namespace heldfile
#endif
