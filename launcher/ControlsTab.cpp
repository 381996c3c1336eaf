// The controls tab: the page selector, the "sticks & feel" rows, the test-area page and the
// defaults button; the remapping pages and the capture live in ControlsRemap.cpp.
#include "SettingsDraw.h"

#include "pages/controls_rows.h"
#include "ui/Input.h"
#include "ui/Theme.h"

namespace ol {

namespace {

// The button-symbol choice forces the prompts' family; "auto" lets the next input decide.
void forceGlyphs(const std::string& glyphs) {
    oui::Input& in = oui::input();
    const int family = forcedFamily(glyphs);
    if (family > 0) {
        in.device = oui::Device(family);
        in.deviceForced = true;
    } else {
        in.deviceForced = false;
    }
}

// Returns at once unless the row is activated. Its value shows whether the input reports a gamepad
// name.
void rumbleTestRow(App& app, const SettingRow& row, const oui::Rect& r) {
    oui::Input& in = oui::input();
    if (!oui::ui().action(row.id, r, row.label, rumbleTestValue(!in.gamepadName().empty()), row.help,
                          oui::pal::textSoft))
        return;
    // The configured rumble strength is both the test's input and the pulse's strength.
    const float strength = app.cfg->input.gamepad.rumble;
    // With a pad connected the test pulses for 350. The Off outcome shows a plain toast for 4
    // seconds, and any other outcome shows an error toast for 3.
    const RumbleTest t = rumbleTest(strength, !in.gamepads.empty());
    if (t == RumbleTest::Pulse)
        in.rumble(strength, 350);
    else if (t == RumbleTest::Off)
        app.toast(rumbleTestMessage(t), 4, false);
    else
        app.toast(rumbleTestMessage(t), 3, true);
}

}  // namespace

void App::pageControls(const oui::Rect& r) {
    oui::UI& ui = oui::ui();
    // Runs every frame, so a change of the button-symbol setting applies at once.
    forceGlyphs(cfg->input.gamepad.glyphs);
    // The main frame ends a capture by emptying `capture` (a tab change): put the binding back.
    if (capture.empty() && capturePending(captureState)) endCapture();
    // While a capture is pending, the overlay replaces the whole tab, page selector and defaults
    // button too.
    if (capturePending(captureState)) {
        controlsCaptureOverlay(r);
        return;
    }
    // Built once from the fixed page names.
    static const std::vector<std::string> pages(std::begin(kControlsPages), std::end(kControlsPages));
    // A page change resets the scroll, so the new page starts at its top.
    if (ui.selector("c.page", {r.x, r.y, r.w, 34}, "page", pages, controlsPage, "Left / right switches the page."))
        ui.resetScroll("controls");
    int barY = 0;
    // Leaves room for the bottom bar and gives barY, where the defaults button goes.
    const oui::Rect c = bottomBar({r.x, r.y + 44, r.w, r.h - 44}, barY);
    // Page 3 is the test area, drawn without scrolling.
    if (controlsPage == 3) {
        ui.textBlock({c.x, c.y, c.w, 50},
                     "Try the feel before playing: the right stick spins the core (as a swipe), the left stick moves "
                     "the finger, the touch button touches, the triggers zoom. The mouse works here too.",
                     15, oui::pal::textSoft, oui::Align::Left, oui::Role::Body);
        // A 420 px area, centred: with c.w = 900 it starts 240 px in.
        const oui::Rect a{c.x + (c.w - 420) / 2, c.y + 52, 420, c.h - 52};
        ui.area("c.testarea", a, "Test area: sticks and buttons act here. Back (b / esc) leaves it.", true);
        // Back inside the test area only returns focus to the page selector and does not leave the
        // tab.
        if (ui.focused("c.testarea") && ui.back()) {
            ui.focus("c.page");
            oui::theme().sndBack();
        }
        controlsTest(a);
    } else {
        const int s = ui.beginScroll("controls", c);
        // The feel page's fixed height, kept unless a remap page returns its own.
        int content = kControlsFeelContentHeight;
        if (controlsPage == 0) {
            const PageLists lists = pageLists(*this);
            RowEffect all;
            for (const SettingRow& row : controlsFeelRows()) {
                const oui::Rect rr{c.x, c.y - s + row.offset, c.w, 34};
                // Action rows are the rumble test, which is drawn by its own code and not as a
                // setting.
                if (row.kind == RowKind::Action) {
                    rumbleTestRow(*this, row, rr);
                    continue;
                }
                // Effects are gathered so the config is saved once after all rows.
                addEffect(all, drawSettingRow(row, rr, *cfg, lists));
            }
            if (all.changed) saveConfig();
        } else if (controlsPage == 1) {
            content = controlsPadPage(c, s);
        } else {
            content = controlsKeyPage(c, s);
        }
        ui.endScroll(content);
    }
    // If nothing holds focus, it goes to the page selector.
    if (ui.focusId.empty()) ui.focus("c.page");
    // The defaults button sits at the bar's right edge and resets the "input" settings.
    defaultsButton("c.defaults", {r.x + r.w - 200, barY, 200, 40}, "input");
}

}  // namespace ol
