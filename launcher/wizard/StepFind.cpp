// The wizard's finding step: dialogs, the controller browser and the copies found nearby.
#include "App.h"
#include "shell/dialog_options.h"
#include "shell/path_text.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"
#include "wizard/WizardText.h"

namespace ol {

// `h` is the height of the shared intro text drawn by the frame, so every row here sits below it.
void App::wizFind(float h) {
    oui::UI& ui = oui::ui();
    oui::Theme& t = oui::theme();
    const int y0 = int(h) + 178;
    // Gives the page a starting focus for controller and keyboard users when nothing is focused
    // yet.
    if (ui.focusId.empty()) ui.focus("wiz.ipa");
    if (ui.button("wiz.ipa", {60, y0, 360, 40}, "choose .ipa file", "Opens a file dialog.", oui::Align::Left))
        openDialog(Pick::CopyFile);
    if (ui.button("wiz.folder", {60, int(h) + 224, 360, 40}, "choose folder",
                  "A orvanta.app folder, or any folder that contains your copy.", oui::Align::Left))
        openDialog(Pick::CopyFolder);
    if (ui.button("wiz.browse", {60, int(h) + 270, 360, 40}, "controller browser",
                  "A file browser you can use with a controller (or when no file dialog opens).", oui::Align::Left)) {
        // This is recorded so that the frame's `onPicked` call knows what the browser's result is.
        // The browser opens at the folder derived from the configured dump source.
        browserPick = Pick::CopyFile;
        browser.open(dumpSourceFolder(cfg->game.dump_source));
        focusRequest = "fb.list";
    }
    t.text("found on this computer", 460, h + 182, 12.8f, oui::pal::textDim, oui::Align::Left, 0, oui::Role::Display);
    // The candidate list is copied into a local vector once per frame, so the loop below works on
    // one consistent list.
    const std::vector<std::string> found = autoSearch.candidates();
    // While the search is still running, only the searching line is shown, even if some candidates
    // are already known.
    if (autoSearch.busy()) {
        t.text("searching downloads, desktop, documents...", 460, h + 218, 16, oui::pal::textDim, oui::Align::Left,
               440, oui::Role::Body);
    } else if (found.empty()) {
        ui.textBlock({460, int(h) + 216, 440, 80},
                     "Nothing found next to the launcher or in your downloads, desktop and documents folders.", 16,
                     oui::pal::textDim, oui::Align::Left, oui::Role::Body);
    } else {
        // At most four rows are shown, 44 pixels apart. For example, the fourth row (i = 3) sits
        // at h + 344.
        for (size_t i = 0; i < found.size() && i < 4; ++i) {
            const int y = int(h) + 212 + 44 * int(i);
            const std::string id = "wiz.cand" + std::to_string(i);
            // The button gets an empty label and the full anonymized path as its help text. The
            // visible row text is drawn over it with `textMid`, coloured by focus.
            const bool go = ui.button(id, {460, y, 440, 40}, "", anonymizePath(found[i]), oui::Align::Left);
            t.textMid(candidateRowText(found[i]), 474, float(y), 40, 16,
                      ui.focused(id) ? oui::pal::focus : oui::pal::text, oui::Align::Left, 420, oui::Role::Body);
            // Returns straight after starting a scan, so the rest of this page is not handled in
            // the same frame.
            if (go) {
                startScan(found[i]);
                return;
            }
        }
    }
    if (ui.button("wiz.back", {60, 482, 160, 44}, "back", "") || ui.back()) {
        t.sndBack();
        // Back leads to the tabs once the files are complete; otherwise it returns to the welcome
        // step.
        if (assetsComplete)
            mode = 1;
        else
            wizStep = Welcome;
    }
}

}  // namespace ol
