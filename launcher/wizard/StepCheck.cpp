// The wizard's checking and result steps: the running check, then its status and sentence.
#include <cmath>

#include "App.h"
#include "shell/path_text.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"
#include "wizard/WizardText.h"

namespace ol {

void App::wizChecking(float h) {
    oui::Theme& t = oui::theme();
    t.text("checking your copy...", 60, h + 184, 16, oui::pal::pink, oui::Align::Left, 0, oui::Role::Display);
    const double sweep = 0.6 * now;
    oui::ui().progress({60, int(h) + 228, 840, 16}, float(sweep - std::floor(sweep)), "");
    // The path is anonymized before it is shortened, so the 90-byte cut applies to the text that
    // is actually shown.
    t.text(shortPath(anonymizePath(scanTarget), 90), 60, h + 254, 14, oui::pal::textDim, oui::Align::Left, 840,
           oui::Role::Body);
    // The result itself is taken every frame by takeWorkResult, whatever the step.
}

// Lays the page out top-down: `y` grows by each text block's returned height, so a longer message
// pushes the encryption note and the path further down.
void App::wizResult(float h) {
    oui::UI& ui = oui::ui();
    oui::Theme& t = oui::theme();
    const ov::DumpStatus s = check.status;
    // Pink marks an unknown version; every other status uses the focus colour.
    t.text(resultWord(check), 60, h + 178, 16,
           s == ov::DumpStatus::UnknownVersion ? oui::pal::pink : oui::pal::focus, oui::Align::Left, 0,
           oui::Role::Display);
    const int m = ui.textBlock({60, int(h) + 214, 840, 110}, check.message, 16, oui::pal::text, oui::Align::Left,
                               oui::Role::Body);
    // An 8-pixel gap below the message. For example, h = 80 and a message 40 high give y = 342.
    float y = h + 214 + float(m) + 8;
    if (check.encrypted) {
        const int e = ui.textBlock({60, int(y), 840, 30},
                                   "The program file is encrypted (App Store copy): that is fine.", 14,
                                   oui::pal::textDim, oui::Align::Left, oui::Role::Body);
        y += float(e) + 4;
    }
    t.text(shortPath(anonymizePath(scanTarget), 100), 60, y, 14, oui::pal::textDim, oui::Align::Left, 840,
           oui::Role::Body);
    // The `&&` short-circuit means the "import anyway" button is only drawn for an unknown
    // version. The return keeps the back handling below from running in the same frame.
    if (s == ov::DumpStatus::UnknownVersion &&
        ui.button("wiz.anyway", {60, 482, 300, 44}, "import anyway", importAnywayHelp(check))) {
        startImport(true);
        return;
    }
    // Both the button and back return to the finding step and ask for focus on the .ipa button.
    if (ui.button("wiz.other", {600, 482, 300, 44}, "choose another", "") || ui.back()) {
        t.sndBack();
        wizStep = Find;
        focusRequest = "wiz.ipa";
    }
}

}  // namespace ol
