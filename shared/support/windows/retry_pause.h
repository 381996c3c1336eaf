#pragma once
// The one pause of the sharing-violation retries (support/sharing_retry.h).
#include <windows.h>

namespace ov::win {

void pauseBeforeRetry(DWORD ms);

}  // namespace ov::win
