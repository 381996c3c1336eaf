// The wizard's welcome step: what the port needs, the photosensitivity notice and its toggle.
#include "App.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"

namespace ol {

void App::wizWelcome() {
    oui::UI& ui = oui::ui();
    const int h1 = ui.textBlock(
        {60, 168, 840, 120},
        "This is an unofficial PC port of Orvanta, the iPhone game by Quillfen. It needs your own copy of the game: "
        "the .ipa file or the orvanta.app folder. No part of the game comes with the port; its pictures and sounds "
        "are read from your copy.",
        16, oui::pal::textSoft, oui::Align::Left, oui::Role::Body);
    ui.section({60, 186 + h1, 840, 28}, "photosensitivity");
    const int h2 = ui.textBlock({60, 218 + h1, 840, 90},
                                "Orvanta flashes the screen white when you miss and when the game ends. If flashing "
                                "lights affect you, turn on reduce flashing: it dims those flashes to 30 %.",
                                16, oui::pal::textSoft, oui::Align::Left, oui::Role::Body);
    if (ui.toggle("wiz.flash", {60, 228 + h1 + h2, 540, 34}, "reduce flashing", cfg->enhancements.reduce_flashing,
                  "Dims the white flash on a miss and at the end of a game. You can change it later.")) {
        if (cfg->enhancements.preset == "original") cfg->enhancements.preset = "custom";
        saveConfig();
    }
    if (ui.focusId.empty()) ui.focus("wiz.next");
    if (ui.button("wiz.next", {720, 482, 180, 44}, "next", "Find your copy of Orvanta.")) {
        cfg->enhancements.photosensitivity_notice_shown = true;
        saveConfig();
        enterWizard(Find);
        focusRequest = "wiz.ipa";
        return;
    }
    // Back leads to the tabs only when the files are complete; asked only then, so the footer
    // offers it only then.
    if (assetsComplete && ui.back()) mode = 1;
}

}  // namespace ol
