#pragma once
// Which button prompts the footer shows: only actions that do something on the screen as
// it is, so "back" is missing where nothing listens for it and "play" while it cannot start.
#include <vector>

#include "ui/OrvUI.h"

namespace ol {

struct FooterFacts {
    bool withTabs = false;     // the tabs' frame (not the wizard, not the built-in browser)
    bool canSelect = false;    // something can be focused and activated (a widget or a box)
    bool boxOpen = false;      // a message box takes select and back, and nothing else works
    bool capturing = false;    // a binding capture takes every key and button
    bool backListened = false; // the page, step or browser answers back in this frame
    bool defaults = false;     // the tab has a defaults button (the y shortcut)
    bool canPlay = false;      // the files are complete and the game is not running
};

std::vector<oui::Prompt> footerPrompts(const FooterFacts& f);

}  // namespace ol
