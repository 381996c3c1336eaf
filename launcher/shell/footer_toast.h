#pragma once
// A footer message as a shell service hands it back to the frame that shows it
// (text, seconds, error flag), for the application's toast.
#include <string>

namespace ol {

struct FooterToast {
    std::string text;
    double seconds = 4.0;  // 4 s for a confirmation, 6 s for a failure
    bool error = false;    // also plays the error cue and shakes the focused widget
};

}  // namespace ol
