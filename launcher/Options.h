#pragma once
// The launcher's command line and the small start-up rules around it.
#include <string>
#include <vector>

namespace ol {

struct Options {
    bool play = false;
    bool fullscreen = false;
    bool reimport = false;
    bool fallback = false;
};

struct ParsedArgs {
    Options options;
    bool gallery = false;
    bool portable = false;
};

// Exact, case-sensitive flags; anything else is ignored. "--portable" is reported so the
// caller can apply it before any path is used.
ParsedArgs parseArgs(const std::vector<std::string>& args);

// The launcher section's stored window size, clamped to what a window can be.
void clampWindowSize(int& w, int& h);

// A stored window position is used only when its corner lies on a display that exists now.
struct DisplayRect {
    int x = 0, y = 0, w = 0, h = 0;
};
bool positionOnDisplays(int x, int y, const std::vector<DisplayRect>& displays);

// What the launcher shows first.
enum class StartMode { Tabs, WizardWelcome, WizardFind };
StartMode startMode(bool assetsComplete, bool reimport);


}  // namespace ol
