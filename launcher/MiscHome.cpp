// The home tab: the big play button, the game files, controller and suspended-game lines,
// and the save's high scores.
#include <string>

#include "App.h"
#include "import/manifest.h"
#include "pages/data_texts.h"
#include "ui/Input.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"

namespace ol {

// Everything is laid out at offsets from r: the play area on the left and the high-score band on
// the right.
void App::pageHome(const oui::Rect& r) {
    oui::UI& ui = oui::ui();
    oui::Theme& t = oui::theme();
    const int x = r.x, y = r.y, w = r.w;
    const oui::Rect playArea{x + 30, y + 70, 380, 120};
    // While the game runs, a word replaces the button, so it cannot be pressed twice.
    if (game.running()) {
        t.textMid(previewing ? "testing..." : "playing", float(playArea.x), float(playArea.y), 120, 44.8f,
                  oui::pal::pink, oui::Align::Centre, 380, oui::Role::Display);
    } else {
        if (ui.focusId.empty()) ui.focus("home.play");
        // Without files the play operation opens the wizard itself, so the button always works.
        if (ui.bigButton("home.play", playArea, "play",
                         assetsComplete ? "Start Orvanta." : "Import your copy of Orvanta first."))
            play();
    }
    // The files line is green-toned when the files are complete and warning-coloured otherwise.
    t.text(homeFilesLine(assetsComplete, cfg->game, ov::kManifestDigestsKnown), float(x + 30), float(y + 230), 16,
           assetsComplete ? oui::pal::good : oui::pal::warn, oui::Align::Left, 430, oui::Role::Body);
    t.text(homeControllerLine(oui::input().gamepadName()), float(x + 30), float(y + 258), 16, oui::pal::textSoft,
           oui::Align::Left, 430, oui::Role::Body);
    // The suspended-game line is drawn only when the save yields a non-empty one.
    const std::string suspended = homeSuspendedLine(save);
    if (!suspended.empty())
        t.text(suspended, float(x + 30), float(y + 286), 16, oui::pal::pink, oui::Align::Left, 430, oui::Role::Body);

    t.band({x + 470, y + 20, w - 490, 300}, false, 1.2f);
    t.text("high scores", float(x + 494), float(y + 38), 16, oui::pal::text, oui::Align::Left, 0, oui::Role::Display);
    // Without a valid save, an explanatory text is drawn and the function returns, so neither rows
    // nor last score appear.
    if (!save.valid) {
        ui.textBlock({x + 494, y + 82, w - 538, 120}, homeNoScoresText(assetsComplete), 16, oui::pal::textDim,
                     oui::Align::Left, oui::Role::Body);
        return;
    }
    // Five rows, 38 px apart: row i = 2 starts at y + 158. Only the first row gets the highlight
    // band, and only when its score is above 0.
    for (int i = 0; i < 5; ++i) {
        const int top = y + 82 + 38 * i;
        const int score = save.highScores[i];
        if (i == 0 && score > 0) t.band({x + 482, top, w - 514, 34}, true, 0.6f);
        t.textMid(std::to_string(i + 1), float(x + 496), float(top), 34, 16, oui::pal::textDim, oui::Align::Left, 0,
                  oui::Role::Display);
        // Scores are right-aligned across the band's width, while ranks stay at the left.
        t.textMid(std::to_string(score), float(x + 482), float(top), 34, 16, i == 0 ? oui::pal::text : oui::pal::textSoft,
                  oui::Align::Right, float(w - 528), oui::Role::Display);
    }
    t.text("last score  " + std::to_string(save.lastScore), float(x + 494), float(y + 280), 16, oui::pal::textDim,
           oui::Align::Left, float(w - 538), oui::Role::Body);
}

}  // namespace ol
