#pragma once
// The display tab's lists: monitor names, the window scales that fit the
// chosen display's usable area, and its full-screen modes. Built from a
// snapshot of the system's displays so the rules can be tested as tables.
#include <string>
#include <vector>

#include "support/config.h"

namespace ol {

struct ModeFact {
    int w = 0, h = 0;
    float refresh = 0;
};

struct SystemDisplay {
    std::string name;          // empty: the system gave none
    bool hasUsable = false;    // usable bounds known
    int usableW = 0, usableH = 0;
    std::vector<ModeFact> modes;  // full-screen modes in the system's order
};

struct DisplayLists {
    std::vector<std::string> monitors;        // one per display, in the system's order
    std::vector<int> windowScales;            // never empty
    std::vector<std::string> fullscreenModes; // "desktop", then "%dx%d@%d" without duplicates
    int chosen = -1;                          // the display the lists belong to, -1 none
};

// Index of the display whose name equals "monitor" exactly: the first such
// display, as the game picks it; -1 when none matches.
int monitorIndex(const std::vector<std::string>& monitors, const std::string& stored);

DisplayLists buildDisplayLists(const std::vector<SystemDisplay>& displays, const ov::Config& cfg);

// The system's displays, read through SDL (empty when it lists none).
std::vector<SystemDisplay> readSystemDisplays();

}  // namespace ol
