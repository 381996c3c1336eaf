// The wizard's quick setup: how the game window starts and how the phone is held.
#include "App.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"
#include "wizard/WizardText.h"

namespace ol {

void App::wizSetup() {
    // The stored orientation strings, in the same order as the selector's labels, so an index maps
    // directly to a key.
    static const std::vector<std::string> orKeys{"landscape", "portrait", "landscape_flipped"};
    oui::UI& ui = oui::ui();
    oui::Theme& t = oui::theme();
    t.text(setupSummary(imported.written, cfg->game.dump_verified, imported.unverified > 0), 60, 168, 18,
           oui::pal::good, oui::Align::Left, 840, oui::Role::Body);
    if (ui.selector("setup.display", {60, 212, 840, 34}, "display", {"window x2", "window x3", "fullscreen"},
                    setupDisplay, "How the game window starts. Every display setting is in the display tab.")) {
        // Choice 2 switches the display to borderless. Choice 1 gives a window at scale 3, and
        // choice 0 a window at scale 2, both with the custom size reset to 0; `setupDisplayChoice`
        // reverses this mapping.
        if (setupDisplay == 2) {
            cfg->display.mode = "borderless";
        } else {
            cfg->display.mode = "windowed";
            cfg->display.window_scale = setupDisplay == 1 ? 3 : 2;
            cfg->display.custom_width = 0;
            cfg->display.custom_height = 0;
        }
        // The config is saved only when the selector reports a change, not on every frame.
        saveConfig();
    }
    // An orientation string that matches no key leaves the selector on landscape (0).
    int orient = 0;
    for (size_t i = 0; i < orKeys.size(); ++i)
        if (cfg->game.orientation == orKeys[i]) orient = int(i);
    if (ui.selector("setup.orient", {60, 248, 840, 34}, "orientation", {"landscape", "portrait", "landscape flipped"},
                    orient, "How you hold the virtual iPhone. The title screen is always landscape, as on the iPhone.")) {
        // The modulo keeps the lookup inside the three keys even if the index comes back out of
        // range.
        cfg->game.orientation = orKeys[size_t(orient) % orKeys.size()];
        saveConfig();
    }
    const std::string pad = oui::input().gamepadName();
    // An empty gamepad name is taken to mean no controller, and the line is drawn in the dim
    // colour.
    if (!pad.empty())
        t.text("controller detected: " + pad + ". The right stick spins the core.", 76, 300, 16, oui::pal::good,
               oui::Align::Left, 824, oui::Role::Body);
    else
        t.text("no controller detected: mouse, keyboard and touch work too.", 76, 300, 16, oui::pal::textDim,
               oui::Align::Left, 824, oui::Role::Body);
    // Moves on to the last step and asks for focus on its play button.
    if (ui.button("setup.next", {720, 482, 180, 44}, "next", "")) {
        wizStep = Done;
        focusRequest = "done.play";
    }
}

}  // namespace ol
