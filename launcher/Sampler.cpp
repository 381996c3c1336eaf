// The widget sampler: one of each widget, laid out on the canvas.
#include "Sampler.h"

#include "support/version.h"
#include "ui/OrvUI.h"

namespace ol {

// Positions are fixed canvas pixels inside the panel; every widget reads and writes its value in
// s, so a test can see what input changed.
void drawSampler(Sampler& s) {
    oui::UI& u = oui::ui();
    oui::Theme& t = oui::theme();
    t.panel({40, 20, 880, 600});
    // logo returns the width it drew, so the version label starts just to its right: x = 64 + that
    // width.
    const float logoW = t.logo(52, 30, 56, 1);
    u.label(std::string("v") + ov::kVersion, 64 + logoW, 62, 14, oui::pal::textDim);
    // Static lists are built once and reused every frame.
    static const std::vector<std::string> tabs = {"play", "display", "audio",     "controls",
                                                  "game", "shortcuts", "data", "about"};
    u.tabBar("s.tabs", {52, 100, 856, 36}, tabs, s.tab);

    u.section({52, 148, 420, 26}, "settings");
    u.toggle("s.music", {52, 178, 420, 34}, "launcher music", s.music, "Plays the title music in the launcher.");
    static const std::vector<std::string> scales = {"normal text", "larger text"};
    u.selector("s.scale", {52, 214, 420, 34}, "text size", scales, s.scale, "Makes the launcher's text larger.");
    u.slider("s.volume", {52, 250, 420, 34}, "volume", s.volume, 0, 1, 0.1f, "Loudness of everything.");
    if (u.action("s.folder", {52, 286, 420, 34}, "data folder", "~/orvanta/data", "Opens the data folder."))
        s.lastActivated = "s.folder";
    // Disabled only around this toggle and cleared right after it, so the widgets after it still
    // take input.
    u.disabled = true;
    u.toggle("s.still", {52, 322, 420, 34}, "still background", s.stillBackground,
             "Not available in this sample.");
    u.disabled = false;
    u.textBlock({52, 372, 420, 110},
                "The launcher checks your copy of the iPhone app, imports its pictures and sounds, and starts "
                "the game. Nothing of the original app ships with it.",
                16, oui::pal::textSoft, oui::Align::Left, oui::Role::Body);

    // Only the two buttons count activations; the action row and the list just record
    // lastActivated.
    if (u.button("s.button", {500, 178, 180, 40}, "import", "Imports a copy of the app.")) {
        s.lastActivated = "s.button";
        ++s.activations;
    }
    if (u.button("s.box", {700, 178, 208, 40}, "ask", "Opens a message box.")) s.boxOpen = true;
    if (u.bigButton("s.play", {500, 228, 408, 90}, "play", "Starts the game.")) {
        s.lastActivated = "s.play";
        ++s.activations;
    }
    static const std::vector<std::string> rows = {"orvanta.ipa", "Orvanta 1.0.ipa", "Payload/orvanta.app",
                                                  "backup/orvanta.ipa", "downloads/orvanta (1).ipa",
                                                  "desktop/orvanta.app"};
    if (u.list("s.list", {500, 330, 300, 120}, rows, s.listSel, "Copies found on this computer.", 24))
        s.lastActivated = "s.list";
    u.area("s.area", {820, 330, 88, 120}, "A free area.", false);
    // The label text is fixed and does not follow s.progress.
    u.progress({500, 490, 408, 20}, s.progress, "importing 17 of 47");
    u.helpLine({52, 540, 856, 30});
    u.prompts({52, 580, 856, 30}, {{oui::Action::confirm, "choose"},
                                   {oui::Action::back, "back"},
                                   {oui::Action::tabPrev, ""},
                                   {oui::Action::tabNext, "tabs"},
                                   {oui::Action::start, "play"},
                                   {oui::Action::x, "test"},
                                   {oui::Action::y, "defaults"}});
    u.drawEffects();
    // The "ask" button opens the box; it is drawn after the effects, last of the frame.
    if (s.boxOpen) {
        const int a = u.messageBox("s.msg", "remove the imported files?",
                                   "The pictures and sounds imported from your copy are deleted. Your save stays.",
                                   {"remove", "keep"}, oui::pal::warn);
        // Negative while unanswered; 0 ("remove") or 1 ("keep") is stored and the box closes.
        if (a >= 0) {
            s.boxAnswer = a;
            s.boxOpen = false;
        }
    }
}

}  // namespace ol
