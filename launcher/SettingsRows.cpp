// The settings pages' shared pieces: rows from the row tables, the defaults button, and the
// display and audio lists rebuilt when their tab is entered.
#include "SettingsDraw.h"

#include "pages/display_lists.h"
#include "pages/section_defaults.h"
#include "pages/system_lists.h"
#include "ui/Audio.h"
#include "ui/Input.h"
#include "ui/Theme.h"

namespace ol {

PageLists pageLists(const App& app) {
    PageLists l;
    l.monitors = app.monitors;
    l.windowScales = app.windowScales;
    l.fullscreenModes = app.fullscreenModes;
    l.audioDevices = app.audioDevices;
    l.gamepads = padEntries(oui::input().gamepads);
    return l;
}

RowEffect drawSettingRow(const SettingRow& row, const oui::Rect& r, ov::Config& cfg, const PageLists& lists) {
    oui::UI& ui = oui::ui();
    RowEffect e;
    if (row.kind == RowKind::Section) {
        ui.section({r.x, r.y, r.w, 26}, row.label);
        return e;
    }
    const bool off = row.disabled && row.disabled(cfg);
    ui.disabled = off;
    switch (row.kind) {
        case RowKind::Selector: {
            const std::vector<std::string> choices = row.choices(cfg, lists);
            int index = row.selected(cfg, lists);
            if (ui.selector(row.id, r, row.label, choices, index, row.help)) e = row.choose(cfg, lists, index);
            break;
        }
        case RowKind::Toggle: {
            bool on = row.isOn(cfg);
            if (ui.toggle(row.id, r, row.label, on, row.help, row.onText, row.offText)) e = row.setOn(cfg, on);
            break;
        }
        case RowKind::Slider: {
            float v = row.value(cfg);
            // The value text shows the value before this frame's change.
            const std::string shown = row.shown ? row.shown(v) : std::string();
            if (ui.slider(row.id, r, row.label, v, row.lo, row.hi, row.step, row.help, shown)) e = row.setValue(cfg, v);
            break;
        }
        default: break;
    }
    ui.disabled = false;
    return e;
}

void applyRowEffect(App& app, const RowEffect& e) {
    if (e.rebuildDisplayLists) app.refreshDisplayLists();
    if (e.applyAudio) app.applyAudio();
    if (e.musicOn) oui::audio::music(oui::theme().musicPath(), 0.4f);
    if (e.musicOff) oui::audio::music("", 0.4f);
    if (e.textScaleChanged) oui::theme().textScale = launcherTextScale(app.cfg->launcher.text_scale);
}

void App::refreshDisplayLists() {
    DisplayLists l = buildDisplayLists(readSystemDisplays(), *cfg);
    monitors = std::move(l.monitors);
    windowScales = std::move(l.windowScales);
    fullscreenModes = std::move(l.fullscreenModes);
}

void App::refreshAudioDevices() { audioDevices = audioDeviceNames(); }

bool App::defaultsButton(const std::string& id, const oui::Rect& r, const std::string& section) {
    oui::UI& ui = oui::ui();
    if (!ui.button(id, r, kDefaultsLabel, kDefaultsHelp)) {
        // The page-wide shortcut: y, unless a box is open or a capture owns the input.
        if (!oui::input().y || overlay != Overlay::None || ui.modalOpen || capturePending(captureState)) return false;
        oui::theme().sndConfirm();
    }
    // Putting the defaults back is the user's choice to replace an unusable config.json.
    allowConfigOverwrite();
    const DefaultsEffect e = resetTabDefaults(*cfg, section);
    if (e.applyAudio) applyAudio();
    if (e.stopMusic) oui::audio::music("", 0.4f);
    if (e.textScaleChanged) oui::theme().textScale = launcherTextScale(cfg->launcher.text_scale);
    if (e.rebuildDisplayLists) refreshDisplayLists();
    saveConfig();
    toast(kDefaultsToast, 4, false);
    return true;
}

}  // namespace ol
