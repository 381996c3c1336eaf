#pragma once
// Windows: an open or a replace that meets a file another program holds for a
// moment (a virus scanner, an indexer) pauses and tries again, a bounded number
// of times. Both retries pause in one place, which tests can watch.
#ifdef _WIN32

namespace ov {

// Test seam: called on the retrying thread each time an open or a replace has
// met a held file and is about to pause before its next attempt, so that a
// test lets the file go exactly then, however slow the machine. Null removes it.
using SharingRetryFn = void (*)();
void setSharingRetryFnForTests(SharingRetryFn fn);

}  // namespace ov

#endif
