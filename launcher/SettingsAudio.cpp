// The audio tab: volumes, output device, muting and the launcher's own music, with a test
// sound and a test piece of music.
#include "SettingsDraw.h"

#include "ui/Audio.h"
#include "ui/Input.h"

namespace ol {

void App::pageAudio(const oui::Rect& page) {
    oui::UI& ui = oui::ui();
    int barY = 0;
    const oui::Rect c = bottomBar(page, barY);
    const int s = ui.beginScroll("audio", c);
    const PageLists lists = pageLists(*this);
    RowEffect all;
    for (const SettingRow& row : audioRows()) {
        const RowEffect e = drawSettingRow(row, {c.x, c.y - s + row.offset, c.w, 34}, *cfg, lists);
        if (e.musicOn || e.musicOff) applyRowEffect(*this, {.musicOn = e.musicOn, .musicOff = e.musicOff});
        addEffect(all, e);
    }
    ui.endScroll(kAudioContentHeight);
    if (all.changed) {
        applyAudio();
        saveConfig();
    }
    if (ui.focusId.empty()) ui.focus("a.master");
    const std::string hit = cfg->assetsDir() + "/oa_SE_OKhit.caf";
    ui.disabled = !assetsComplete;
    const bool testSound = ui.button("a.tsound", {c.x, barY, 200, 40}, "test sound",
                                     "Plays a hit sound at the chosen volume.");
    if (ui.button("a.tmusic", {c.x + 216, barY, 200, 40}, "test music", "Plays the game's music for 5 seconds."))
        oui::audio::testMusic(cfg->assetsDir() + "/oa_BGM_Track1_n.caf", now, 5.0);
    ui.disabled = false;
    // The x shortcut plays the hit too, whenever no box is open.
    if (testSound || (oui::input().x && !ui.modalOpen && overlay == Overlay::None)) oui::audio::play(hit, 1.0f);
    defaultsButton("a.defaults", {page.x + page.w - 200, barY, 200, 40}, "audio");
}

}  // namespace ol
