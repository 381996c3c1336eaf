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

// Where and how large the launcher's window opens, from the stored geometry and the
// displays there are now. It opens on the display its stored corner lies on, else on the
// primary one, inside that display's usable part (the desktop less task bars), frame and
// title bar included: a size stored on a larger display is cut to fit, never below the
// launcher's smallest window, and a size that fits is used whole. A stored position is
// moved in just enough for the window to lie on that part; a corner on no display leaves
// the position to the system.
struct DisplayArea {
    DisplayRect bounds, usable;
    bool primary = false;
};
struct WindowPlacement {
    int w = 0, h = 0;
    bool positioned = false;
    int x = 0, y = 0;
};
WindowPlacement placeWindow(int x, int y, int w, int h, bool fullscreen, const std::vector<DisplayArea>& displays);

// What the launcher shows first.
enum class StartMode { Tabs, WizardWelcome, WizardFind };
StartMode startMode(bool assetsComplete, bool reimport);


}  // namespace ol
