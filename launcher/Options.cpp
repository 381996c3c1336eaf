// Command-line flags, window size clamps, the start-up mode and the frame cap.
#include "Options.h"

#include <algorithm>

namespace ol {

ParsedArgs parseArgs(const std::vector<std::string>& args) {
    ParsedArgs p;
    for (const std::string& a : args) {
        if (a == "--portable") p.portable = true;
        else if (a == "--play") p.options.play = true;
        else if (a == "--fullscreen") p.options.fullscreen = true;
        else if (a == "--reimport") p.options.reimport = true;
        else if (a == "--fallback") p.options.fallback = true;
        else if (a == "--gallery") p.gallery = true;
    }
    return p;
}

void clampWindowSize(int& w, int& h) {
    w = std::clamp(w, 480, 7680);
    h = std::clamp(h, 320, 4320);
}

bool positionOnDisplays(int x, int y, const std::vector<DisplayRect>& displays) {
    for (const DisplayRect& d : displays)
        if (x >= d.x && y >= d.y && x < d.x + d.w && y < d.y + d.h) return true;
    return false;
}

StartMode startMode(bool assetsComplete, bool reimport) {
    if (!assetsComplete) return StartMode::WizardWelcome;
    return reimport ? StartMode::WizardFind : StartMode::Tabs;
}

double frameCapDelay(double frameStart, double swapStart, double swapEnd, double hz) {
    if (hz <= 0) hz = 60;
    const double period = 1.0 / hz;
    if (swapEnd - swapStart >= 0.25 * period) return 0;  // the swap waited for the display
    return std::max(0.0, period - (swapEnd - frameStart));
}

}  // namespace ol
