// The wizard's last step: the big play button, or the tabs at the display settings.
#include "App.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"

namespace ol {

void App::wizDone() {
    oui::UI& ui = oui::ui();
    oui::Theme& t = oui::theme();
    t.logo(357.16217f, 182, 90, 1);
    t.text("Have fun. Every setting can be changed later from the tabs.", 60, 302, 16, oui::pal::textSoft,
           oui::Align::Centre, 840, oui::Role::Body);
    if (ui.bigButton("done.play", {330, 348, 300, 90}, "play", "Start Orvanta.")) {
        mode = 1;
        tab = 0;
        play();
        return;
    }
    if (ui.button("done.settings", {360, 482, 240, 44}, "settings", "Open the launcher's tabs.") || ui.back()) {
        mode = 1;
        tab = 1;
        refreshDisplayLists();
    }
}

}  // namespace ol
