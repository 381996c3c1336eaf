// The wizard's importing step: the subtitle, progress, the current file and cancel.
#include "App.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"
#include "wizard/WizardText.h"

namespace ol {

void App::wizImporting() {
    oui::UI& ui = oui::ui();
    oui::Theme& t = oui::theme();
    t.text(importSubtitle(check), 60, 172, 18, oui::pal::good, oui::Align::Left, 840, oui::Role::Body);
    const WorkProgress p = worker.progress();
    ui.progress({60, 242, 840, 18}, p.total > 0 ? float(p.done) / float(p.total) : 0.0f, "");
    t.text(importFileLine(p.done, p.total, p.file), 60, 272, 14, oui::pal::textDim, oui::Align::Left, 840,
           oui::Role::Body);
    if (ui.focusId.empty()) ui.focus("imp.cancel");
    // The page stays until the worker is done; takeWorkResult moves on from there.
    if (ui.button("imp.cancel", {720, 482, 180, 44}, "cancel", "") || ui.back()) worker.requestCancel();
}

}  // namespace ol
