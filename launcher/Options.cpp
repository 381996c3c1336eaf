// Command-line flags, window size clamps, and the start-up mode.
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


}  // namespace ol
