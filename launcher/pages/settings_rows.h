#pragma once
// The settings tabs' rows as data: id, label, help text, the config.json key
// each edits, its choices and ranges, which choice the stored value shows, what
// a change stores and when the row is disabled. The drawing half walks these
// tables and hands each row to the matching widget; every rule that decides a
// value lives here, where tables can test it.
#include <string>
#include <vector>

#include "support/config.h"

namespace ol {

// Lists that change with the system, filled by the pages.
struct PadEntry {
    std::string name;  // SDL's name, "" when it gives none
    std::string guid;  // SDL's GUID text
};
struct PageLists {
    std::vector<std::string> monitors;
    std::vector<int> windowScales;
    std::vector<std::string> fullscreenModes;
    std::vector<std::string> audioDevices;
    std::vector<PadEntry> gamepads;
};

// What a change needs besides saving config.json.
struct RowEffect {
    bool changed = false;            // something was stored
    bool rebuildDisplayLists = false;
    bool applyAudio = false;         // volumes or device go to the mixer now
    bool musicOn = false;            // start the title music (0.4)
    bool musicOff = false;           // stop the title music
    bool textScaleChanged = false;   // the theme's text scale follows "text_scale"
};

enum class RowKind { Selector, Toggle, Slider, Action, Section, Note };

struct SettingRow {
    RowKind kind = RowKind::Selector;
    const char* id = "";
    const char* label = "";
    const char* help = "";
    const char* key = "";  // "section.key" in config.json ("" for none)
    int offset = 0;        // content y of the row; see each tab for its base
    // Selector.
    std::vector<std::string> (*choices)(const ov::Config&, const PageLists&) = nullptr;
    int (*selected)(const ov::Config&, const PageLists&) = nullptr;
    RowEffect (*choose)(ov::Config&, const PageLists&, int index) = nullptr;
    // Toggle.
    bool (*isOn)(const ov::Config&) = nullptr;
    RowEffect (*setOn)(ov::Config&, bool on) = nullptr;
    const char* onText = "on";
    const char* offText = "off";
    // Slider.
    float lo = 0, hi = 1, step = 0.1f;
    float (*value)(const ov::Config&) = nullptr;
    RowEffect (*setValue)(ov::Config&, float) = nullptr;
    std::string (*shown)(float) = nullptr;
    // Every kind: null means never disabled.
    bool (*disabled)(const ov::Config&) = nullptr;
    // Game tab: placed below the practice note (offset counts from there), and
    // shown only with the developer options.
    bool afterNote = false;
    bool developer = false;
};

// The display tab's twelve rows (content height 432).
const std::vector<SettingRow>& displayRows();
inline constexpr int kDisplayContentHeight = 432;
// The audio tab's six rows (content height 216).
const std::vector<SettingRow>& audioRows();
inline constexpr int kAudioContentHeight = 216;
// The controls tab's "sticks & feel" rows (content height 576).
const std::vector<SettingRow>& controlsFeelRows();
inline constexpr int kControlsFeelContentHeight = 576;
// The game tab's rows, sections and note, in drawing order.
const std::vector<SettingRow>& gameRows();

// Looks a row up by id in any tab (null when unknown).
const SettingRow* findRow(const std::string& id);

// Game tab layout: rows after the practice note sit at Y + offset with
// Y = 324 + noteHeight + 6; the content ends at Y + 366, or Y + 510 with the
// developer section.
int gameNoteBase(int noteHeight);
int gameContentHeight(int noteHeight, bool developer);
// The practice note is pink while any practice option is on.
bool practiceActive(const ov::Config& cfg);

// The display tab's window-size entry of scale n for the orientation.
std::string windowSizeLabel(int n, bool portrait);

}  // namespace ol
