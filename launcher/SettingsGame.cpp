// The game tab: preset, game options, accessibility, practice, the original bugs, the
// launcher's behaviour and the developer section with reference mode.
#include "SettingsDraw.h"

#include "saves/reference.h"
#include "ui/Theme.h"

namespace ol {

namespace {

// Reference mode: touchHLE runs the user's own copy beside the port; it is not watched.
void startReference(App& app) {
    const std::string exe = ov::Reference::findTouchHLE(app.cfg->extras.touchhle_path);
    if (exe.empty()) {
        app.toast("touchHLE was not found (set extras.touchhle_path in config.json)", 6, true);
        return;
    }
    std::string error;
    const std::string folder = ov::Reference::appFolder(app.cfg->game.dump_source, error);
    if (!folder.empty() && ov::Reference::launch(exe, folder, error)) {
        app.toast("touchHLE started", 4, false);
        return;
    }
    app.toast("reference mode: " + error, 6, true);
}

}  // namespace

void App::pageGame(const oui::Rect& page) {
    oui::UI& ui = oui::ui();
    int barY = 0;
    const oui::Rect c = bottomBar(page, barY);
    const int s = ui.beginScroll("game", c);
    const PageLists lists = pageLists(*this);
    RowEffect all;
    int noteH = 0;
    for (const SettingRow& row : gameRows()) {
        if (row.developer && !cfg->enhancements.dev_options) continue;
        const int y = c.y - s + (row.afterNote ? gameNoteBase(noteH) : 0) + row.offset;
        if (row.kind == RowKind::Note) {
            // Drawn above the practice rows, so a change below colours it from the next frame.
            const oui::Color colour = practiceActive(*cfg) ? oui::pal::pink : oui::pal::textDim;
            noteH = ui.textBlock({c.x + 16, y, c.w - 32, 200}, row.label, 15, colour, oui::Align::Left,
                                 oui::Role::Body);
            continue;
        }
        if (row.kind == RowKind::Action) {
            if (ui.action(row.id, {c.x, y, c.w, 34}, row.label, "start the original", row.help, oui::pal::textSoft))
                startReference(*this);
            continue;
        }
        const RowEffect e = drawSettingRow(row, {c.x, y, c.w, 34}, *cfg, lists);
        applyRowEffect(*this, e);
        addEffect(all, e);
    }
    ui.endScroll(gameContentHeight(noteH, cfg->enhancements.dev_options));
    if (all.changed) saveConfig();
    if (ui.focusId.empty()) ui.focus("g.preset");
    defaultsButton("g.defaults", {page.x + page.w - 200, barY, 200, 40}, "game");
}

}  // namespace ol
