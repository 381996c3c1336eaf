// Windows: the pause between attempts on a file another program holds, where tests can step in.
#include "retry_pause.h"

#include "support/sharing_retry.h"

#include <atomic>

namespace ov {

namespace {
std::atomic<SharingRetryFn> gSeam{nullptr};
}  // namespace

void setSharingRetryFnForTests(SharingRetryFn fn) { gSeam.store(fn); }

namespace win {

void pauseBeforeRetry(DWORD ms) {
    if (SharingRetryFn fn = gSeam.load()) fn();
    Sleep(ms);
}

}  // namespace win
}  // namespace ov
