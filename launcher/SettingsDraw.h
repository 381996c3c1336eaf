#pragma once
// The settings pages' shared drawing: one row of a row table handed to its widget, the
// lists the rows choose from, and what a change needs besides the stored value.
#include "App.h"
#include "pages/settings_rows.h"
#include "ui/OrvUI.h"

namespace ol {

// The system lists the rows offer, from the application's cached lists and the open pads.
PageLists pageLists(const App& app);

// Draws one selector, toggle, slider or action row into r (section headers too), disabled
// by its rule; a change is stored in `cfg` at once so rows below see it.
RowEffect drawSettingRow(const SettingRow& row, const oui::Rect& r, ov::Config& cfg, const PageLists& lists);

// Acts on a change at once: display lists, mixer, launcher music, text scale.
void applyRowEffect(App& app, const RowEffect& e);

// Collects the effects of a frame's rows.
inline void addEffect(RowEffect& all, const RowEffect& e) {
    all.changed |= e.changed;
    all.rebuildDisplayLists |= e.rebuildDisplayLists;
    all.applyAudio |= e.applyAudio;
    all.musicOn |= e.musicOn;
    all.musicOff |= e.musicOff;
    all.textScaleChanged |= e.textScaleChanged;
}

// The theme's text scale for the launcher section's "text_scale".
inline float launcherTextScale(int stored) { return stored > 1 ? 1.18f : 1.0f; }

}  // namespace ol
