// The frame around a page: header, tab bar and panel, the footer with toast or help line,
// the button prompts and the game's running status.
#include <SDL3/SDL.h>

#include "App.h"
#include "FooterPrompts.h"
#include "pages/capture.h"
#include "pages/pick_route.h"
#include "support/paths.h"
#include "ui/Input.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"

namespace ol {

namespace {
// One page area is shared by every tab and by the built-in browser.
const oui::Rect kPageRect{52, 148, 856, 380};
}  // namespace

// Prompts are built in a fixed order. An open box keeps only select and back: with tabs and a box,
// the list is select, back.
std::vector<oui::Prompt> footerPrompts(const FooterFacts& f) {
    std::vector<oui::Prompt> list;
    if (f.capturing) return list;  // the capture's own line says how to cancel
    if (f.canSelect || f.boxOpen) list.push_back({oui::Action::confirm, "select"});
    if (f.boxOpen || f.backListened) list.push_back({oui::Action::back, "back"});
    if (!f.withTabs || f.boxOpen) return list;
    list.push_back({oui::Action::tabPrev, ""});
    list.push_back({oui::Action::tabNext, "tabs"});
    if (f.defaults) list.push_back({oui::Action::y, "defaults"});
    if (f.canPlay) list.push_back({oui::Action::start, "play"});
    return list;
}

void App::header() {
    oui::Theme& t = oui::theme();
    t.logo(40, 18, 58, 1);
    std::string version = std::string("v") + "0.1.0";
    if (ov::Paths::portable()) version += "  \xC2\xB7  portable";
    t.text(version, 600, 22, 14, oui::Color{140, 140, 140, 255}, oui::Align::Right, 320, oui::Role::Body);
    t.text("unofficial fan port", 600, 44, 14, oui::pal::textDim.fade(0.8f), oui::Align::Right, 320,
           oui::Role::Body);
}

// Replaces any earlier toast. The footer shows it until `now` passes toastUntil; an error also
// plays the UI's error feedback.
void App::toast(const std::string& text, double seconds, bool error) {
    toastText = text;
    toastError = error;
    toastUntil = now + seconds;
    if (error) oui::ui().error();
}

// The bar's top is 40 px above the area's bottom, with a rule 8 px above it; the area handed back
// is 50 px shorter. For y = 148 and h = 380 this gives barY 488, the rule at 480 and a height of
// 330.
oui::Rect App::bottomBar(const oui::Rect& area, int& barY) {
    barY = area.y + area.h - 40;
    oui::gfx().fillF(float(area.x), float(barY - 8), float(area.w), 1, oui::Color{255, 255, 255, 36});
    return {area.x, area.y, area.w, area.h - 50};
}

void App::footer(bool withTabs) {
    oui::Theme& t = oui::theme();
    if (!toastText.empty() && toastUntil > now)
        t.textMid(toastText, 44, 546, 30, 16, toastError ? oui::pal::warn : oui::pal::pink, oui::Align::Left, 872,
                  oui::Role::Body);
    else
        oui::ui().helpLine({44, 546, 872, 30});
    FooterFacts facts;
    facts.withTabs = withTabs;
    // Either a launcher overlay or a UI modal counts as a box.
    facts.boxOpen = overlay != Overlay::None || oui::ui().modalOpen;
    facts.canSelect = !oui::ui().items.empty();
    facts.capturing = capturePending(captureState);
    facts.backListened = oui::ui().backListened;
    // The defaults prompt appears on tabs 1 to 4 only.
    facts.defaults = tab >= 1 && tab <= 4;
    facts.canPlay = assetsComplete && !game.running();
    oui::ui().prompts({40, 592, 600, 30}, footerPrompts(facts));
    if (game.running())
        t.textMid(previewing ? "testing the settings..." : "orvanta is running", 600, 592, 30, 16, oui::pal::pink,
                  oui::Align::Right, 320, oui::Role::Body);
}

void App::mainFrame() {
    static const std::vector<std::string> titles{"play", "display", "audio", "controls",
                                                 "game", "shortcuts", "data", "about"};
    oui::UI& ui = oui::ui();
    const bool boxInTheWay = overlay != Overlay::None || ui.modalOpen;
    const int before = tab;
    // A pending capture owns the input: the key or button it waits for must not change tabs,
    // choose the focused tab or move the focus (Space, Return and the south button confirm).
    if (captureOwnsInput(captureState))
        for (int a = 0; a < oui::kActionCount; ++a) oui::input().flag(oui::Action(a)) = false;
    ui.tabBar("tabs", {40, 92, 880, 36}, titles, tab);
    // Each tab's lists are refreshed only when that tab is entered. For display, the current
    // settings are also kept in savedDisplay.
    if (tab != before) {
        if (tab == 1) {
            refreshDisplayLists();
            savedDisplay = cfg->display;
        } else if (tab == 2) {
            refreshAudioDevices();
        } else if (tab == 5) {
            refreshShortcuts();
        } else if (tab == 6) {
            refreshSave();
        }
        // Leaving a tab ends any capture and restore mode. Focus is cleared unless it is on a tab,
        // so the new page sets its own.
        endCapture();
        capture.clear();
        restoreMode = false;
        if (ui.focusId.rfind("tabs#", 0) != 0) ui.focus("");
    }
    oui::theme().panel({32, 134, 896, 406});
    // The open browser takes the page's place. The early return skips the page, the start-button
    // play and the notice overlay for this frame.
    if (browser.isOpen) {
        if (browser.frame(kPageRect)) {
            const Pick pick = browserPick;
            browserPick = Pick::None;
            // routePick decides whether the pick goes through onPicked or is saved directly as a
            // chosen folder.
            const PickRoute route = routePick(pick, browser.result);
            if (route == PickRoute::CheckCopy || route == PickRoute::PreviewSave)
                onPicked(pick, browser.result);
            else
                savePicked(pick, browser.result, true);  // a folder chosen in the browser
        }
        handBackFocus(browser, focusRequest);
        footer(false);
        return;
    }
    switch (tab) {
        case 0: pageHome(kPageRect); break;
        case 1: pageDisplay(kPageRect); break;
        case 2: pageAudio(kPageRect); break;
        case 3: pageControls(kPageRect); break;
        case 4: pageGame(kPageRect); break;
        case 5: pageShortcuts(kPageRect); break;
        case 6: pageData(kPageRect); break;
        case 7: pageAbout(kPageRect); break;
        default: break;
    }
    // The start button plays only with no box, no capture and no browser. The browser is checked
    // again because the page may have opened it in this frame.
    if (!boxInTheWay && capture.empty() && !browser.isOpen && oui::input().start && assetsComplete) play();
    // The photosensitivity notice waits until no other overlay is up, and keeps coming back while
    // the config says it was not shown.
    if (overlay == Overlay::None && !cfg->enhancements.photosensitivity_notice_shown) overlay = Overlay::Notice;
    footer(true);
}

}  // namespace ol
