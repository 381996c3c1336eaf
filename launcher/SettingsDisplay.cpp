// The display tab: how the game presents its picture, and the six-second test run.
#include "SettingsDraw.h"

namespace ol {

void App::pageDisplay(const oui::Rect& page) {
    oui::UI& ui = oui::ui();
    if (monitors.empty()) refreshDisplayLists();
    int barY = 0;
    const oui::Rect c = bottomBar(page, barY);
    const int s = ui.beginScroll("display", c);
    RowEffect all;
    for (const SettingRow& row : displayRows()) {
        // Each row sees the lists as rebuilt by a row above it in this frame.
        const RowEffect e = drawSettingRow(row, {c.x, c.y - s + row.offset, c.w, 34}, *cfg, pageLists(*this));
        applyRowEffect(*this, e);
        addEffect(all, e);
    }
    ui.endScroll(kDisplayContentHeight);
    if (all.changed) saveConfig();
    if (ui.focusId.empty()) ui.focus("d.mode");
    ui.disabled = game.running() || !assetsComplete;
    if (ui.button("d.test", {c.x, barY, 260, 40}, "apply & test",
                  "Starts the game for 6 seconds with these settings, then asks whether to keep them."))
        startPreview();
    ui.disabled = false;
    defaultsButton("d.defaults", {page.x + page.w - 200, barY, 200, 40}, "display");
}

}  // namespace ol
