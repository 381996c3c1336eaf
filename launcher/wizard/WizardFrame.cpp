// The wizard's frame: panel, the built-in browser in place of the page, step stars, title,
// the current step and the footer.
#include "App.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"
#include "wizard/WizardText.h"

namespace ol {

void App::wizardFrame() {
    oui::Theme& t = oui::theme();
    t.panel({32, 96, 896, 444});
    // While the built-in browser is open, it replaces the page entirely; only the panel and the
    // footer stay.
    if (browser.isOpen) {
        if (browser.frame({60, 112, 840, 414})) {
            // A browser opened without a pick kind falls back to a copy file. The kind is cleared
            // before `onPicked`, so a later browse does not reuse it.
            const Pick pick = browserPick == Pick::None ? Pick::CopyFile : browserPick;
            browserPick = Pick::None;
            onPicked(pick, browser.result);
        }
        handBackFocus(browser, focusRequest);
        footer(false);
        return;
    }
    // Draws five stars 24 pixels apart from x = 780. Earlier stages are small and plain, the
    // current stage is large and pink, and later stages are small and faded. For example, stage 1
    // fills star 0 and enlarges star 1.
    const int stage = wizardStage(wizStep);
    for (int i = 0; i < 5; ++i) {
        const float cx = 780.0f + 24.0f * float(i);
        if (i < stage)
            t.star(cx, 128, 9, oui::pal::text, 0, oui::Blend::Normal);
        else if (i == stage)
            t.star(cx, 128, 16, oui::pal::pink, 0, oui::Blend::Normal);
        else
            t.star(cx, 128, 9, oui::pal::textDim.fade(0.6f), 0, oui::Blend::Normal);
    }
    t.text(wizardTitle(wizStep), 60, 112, 25.5f, oui::pal::text, oui::Align::Left, 690, oui::Role::Display);
    if (wizStep == Welcome) {
        wizWelcome();
    } else if (wizStep == Find || wizStep == Checking || wizStep == Result) {
        // Three steps share this intro text, and its returned height is passed to them so their
        // rows start below it.
        const float h = float(oui::ui().textBlock(
            {60, 164, 840, 80},
            "Choose the .ipa file or the orvanta.app folder, or drag it onto this window. App Store copies with an "
            "encrypted program file work too: only the pictures and sounds are used.",
            16, oui::pal::textSoft, oui::Align::Left, oui::Role::Body));
        if (wizStep == Find)
            wizFind(h);
        else if (wizStep == Checking)
            wizChecking(h);
        else
            wizResult(h);
    } else if (wizStep == Importing) {
        wizImporting();
    } else if (wizStep == Setup) {
        wizSetup();
    } else if (wizStep == Done) {
        wizDone();
    }
    // The footer comes last, after whichever page was drawn.
    footer(false);
}

}  // namespace ol
