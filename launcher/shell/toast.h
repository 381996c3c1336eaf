#pragma once
// A footer message as a service hands it back to the frame that shows it.
#include <string>

namespace ol {

struct Toast {
    std::string text;
    double seconds = 4.0;  // 4 s for a confirmation, 6 s for a failure
    bool error = false;    // also plays the error cue and shakes the focused widget
};

}  // namespace ol
