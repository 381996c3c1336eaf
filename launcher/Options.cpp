// Command-line flags, window size clamps, and the start-up mode.
#include "Options.h"

#include <algorithm>

namespace ol {

// Unknown arguments are ignored, and repeated flags just set the same field again.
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

// Clamps each side separately: a width of 300 becomes 480 and a height of 5000 becomes 4320.
void clampWindowSize(int& w, int& h) {
    w = std::clamp(w, 480, 7680);
    h = std::clamp(h, 320, 4320);
}

// The right and bottom edges are excluded: on a display at x = 0, w = 1920, x = 1920 is not on it.
bool positionOnDisplays(int x, int y, const std::vector<DisplayRect>& displays) {
    for (const DisplayRect& d : displays)
        if (x >= d.x && y >= d.y && x < d.x + d.w && y < d.y + d.h) return true;
    return false;
}

namespace {
// Room that the system's frame and title bar take around the window's inside.
constexpr int kFrameW = 16;
constexpr int kFrameH = 48;
constexpr int kTitleBarH = 32;
}  // namespace

// A saved position counts only when it is windowed, not negative and on a display; with several
// matches, the last one is used. Otherwise the window opens on the primary display, or on the
// first when none is primary.
WindowPlacement placeWindow(int x, int y, int w, int h, bool fullscreen, const std::vector<DisplayArea>& displays) {
    WindowPlacement p;
    clampWindowSize(w, h);
    const DisplayArea* on = nullptr;
    for (const DisplayArea& d : displays)
        if (!fullscreen && x >= 0 && y >= 0 && positionOnDisplays(x, y, {d.bounds})) on = &d;
    const DisplayArea* opensOn = on;
    for (const DisplayArea& d : displays)
        if (!opensOn || (!on && d.primary)) opensOn = &d;
    if (opensOn && opensOn->usable.w > 0 && opensOn->usable.h > 0) {
        const DisplayRect& u = opensOn->usable;
        // Size shrinks to fit inside the usable area less the frame, but never below the minimums.
        // On 1366×728 usable, 1600×900 becomes 1350×680.
        w = std::max(480, std::min(w, u.w - kFrameW));
        h = std::max(320, std::min(h, u.h - kFrameH));
        if (on) {
            // The window is kept inside the usable area with its title bar below the top edge.
            x = std::max(u.x, std::min(x, u.x + u.w - w - kFrameW / 2));
            y = std::max(u.y + kTitleBarH, std::min(y, u.y + u.h - h - (kFrameH - kTitleBarH)));
        }
    }
    p.w = w;
    p.h = h;
    // positioned tells the caller whether x and y come from a saved position that was kept.
    p.positioned = on != nullptr;
    p.x = x;
    p.y = y;
    return p;
}

// Missing files always lead to the wizard's welcome; --reimport sends complete files to its find
// step.
StartMode startMode(bool assetsComplete, bool reimport) {
    if (!assetsComplete) return StartMode::WizardWelcome;
    return reimport ? StartMode::WizardFind : StartMode::Tabs;
}


}  // namespace ol
