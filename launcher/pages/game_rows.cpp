// The game tab's rows: preset, game options, accessibility, practice, the
// original bugs, launcher behaviour and the developer section.
#include <algorithm>

#include "row_helpers.h"

namespace ol {

using rows::TextChoice;

namespace {

// Index 2, "custom", is handled apart in the preset row's choose; the other two go through
// applyPreset.
constexpr std::array<TextChoice, 3> kPresets = {
    {{"original", "original"}, {"recommended", "recommended"}, {"custom", "custom"}}};
constexpr std::array<TextChoice, 3> kWeb = {{{"archived site", "archive"}, {"original url", "original"}, {"off", "off"}}};
constexpr std::array<TextChoice, 3> kOnPlay = {{{"minimise", "minimize"}, {"close", "close"}, {"stay open", "stay"}}};
// Seed 0 at index 0 is shown as "random"; the others are shown as their numbers.
constexpr std::array<int, 5> kSeeds = {0, 1, 42, 1234, 4321};

// This is used to add an extra choice for a stored seed that the table lacks.
bool seedInTable(int s) { return std::find(kSeeds.begin(), kSeeds.end(), s) != kSeeds.end(); }

// The accessibility switches and the bug fixes make the preset "custom".
RowEffect custom(ov::Config& c) {
    // The preset is set to custom regardless of the old value; switching a toggle back does not
    // restore the earlier preset name.
    c.enhancements.preset = "custom";
    return rows::changed();
}

SettingRow section(const char* label, int offset, bool afterNote = false, bool developer = false) {
    // A section carries only a label, an offset and the two flags; every other field keeps its
    // default.
    return {.kind = RowKind::Section, .label = label, .offset = offset, .afterNote = afterNote,
            .developer = developer};
}

SettingRow toggle(const char* id, const char* label, const char* help, const char* key, int offset,
                  bool (*get)(const ov::Config&), RowEffect (*set)(ov::Config&, bool), bool afterNote = false,
                  bool developer = false, const char* onText = "on", const char* offText = "off") {
    // The on and off texts default to "on" and "off"; the original-bug rows pass "fixed" and
    // "original" instead.
    return {.kind = RowKind::Toggle, .id = id, .label = label, .help = help, .key = key, .offset = offset,
            .isOn = get, .setOn = set, .onText = onText, .offText = offText, .afterNote = afterNote,
            .developer = developer};
}

std::vector<SettingRow> build() {
    std::vector<SettingRow> r;
    r.push_back({
        .kind = RowKind::Selector, .id = "g.preset", .label = "preset",
        .help = "Original = exactly the iPhone game. Recommended turns on the accessibility options only.",
        .key = "enhancements.preset", .offset = 0,
        .choices = [](const ov::Config&, const PageLists&) { return rows::labels(kPresets); },
        .selected = [](const ov::Config& c, const PageLists&) { return rows::position(kPresets, c.enhancements.preset); },
        .choose = [](ov::Config& c, const PageLists&, int i) {
            // An out-of-range index returns an empty RowEffect, so nothing is marked changed.
            if (i < 0 || size_t(i) >= kPresets.size()) return RowEffect{};
            // Choosing custom only relabels the preset and keeps the current switches. The other
            // presets hand their stored string to applyPreset.
            if (i == 2) c.enhancements.preset = "custom";
            else c.enhancements.applyPreset(std::string(kPresets[size_t(i)].stored));
            return rows::changed();
        },
    });
    r.push_back(section("game options", 42));
    // This row returns rows::changed() rather than custom(), so it leaves the preset name alone.
    r.push_back(toggle("g.pause", "pause when unfocused",
                       "Pauses the game when its window loses focus, like a phone call on the iPhone.",
                       "game.pause_in_background", 72, [](const ov::Config& c) { return c.game.pause_in_background; },
                       [](ov::Config& c, bool on) { c.game.pause_in_background = on; return rows::changed(); }));
    r.push_back({
        .kind = RowKind::Selector, .id = "g.web", .label = "web button",
        .help = "The title screen's web button. The site is gone: the archived copy works. The game still quits, as on the iPhone.",
        .key = "game.web_button", .offset = 108,
        .choices = [](const ov::Config&, const PageLists&) { return rows::labels(kWeb); },
        .selected = [](const ov::Config& c, const PageLists&) { return rows::position(kWeb, c.game.web_button); },
        .choose = [](ov::Config& c, const PageLists&, int i) { return rows::store(kWeb, c.game.web_button, i); },
    });
    r.push_back(section("accessibility", 150));
    // The accessibility toggles go through custom(), so flipping one turns the preset into custom.
    r.push_back(toggle("g.flash", "reduce flashing", "Dims the white flash on a miss and at the end of a game to 30 %.",
                       "enhancements.reduce_flashing", 180, [](const ov::Config& c) { return c.enhancements.reduce_flashing; },
                       [](ov::Config& c, bool on) { c.enhancements.reduce_flashing = on; return custom(c); }));
    r.push_back(toggle("g.hcm", "high-contrast meteors",
                       "A thicker outline on the red and blue meteors (a visible change, for colour-blind players).",
                       "enhancements.high_contrast_meteors", 216,
                       [](const ov::Config& c) { return c.enhancements.high_contrast_meteors; },
                       [](ov::Config& c, bool on) { c.enhancements.high_contrast_meteors = on; return custom(c); }));
    // isOn treats any text_scale above 1 as on. A stored 3 shows as on, and switching it off
    // writes 1, while on always writes 2.
    r.push_back(toggle("g.text", "larger launcher text", "Bigger text in this launcher, for TVs and handhelds.",
                       "launcher.text_scale", 252, [](const ov::Config& c) { return c.launcher.text_scale > 1; },
                       [](ov::Config& c, bool on) {
                           c.launcher.text_scale = on ? 2 : 1;
                           RowEffect e = rows::changed();
                           // The flag is set on every call, even when the scale written equals the
                           // old one.
                           e.textScaleChanged = true;
                           return e;
                       }));
    r.push_back(section("practice", 294));
    // The note's empty id keeps it out of findRow, which skips empty ids.
    r.push_back({.kind = RowKind::Note, .id = "",
                 .label = "Practice options are cheats: high scores are not saved while any of them is on.",
                 .offset = 324});
    // From here on, offsets restart at 0 with afterNote set. gameNoteBase places this group 324 +
    // note height + 6 down, below the note at offset 324.
    r.push_back(toggle("g.life", "infinite life", "The life gauge never runs out.", "enhancements.infinite_life", 0,
                       [](const ov::Config& c) { return c.enhancements.infinite_life; },
                       [](ov::Config& c, bool on) { c.enhancements.infinite_life = on; return rows::changed(); }, true));
    r.push_back({
        .kind = RowKind::Selector, .id = "g.level", .label = "start at level",
        .help = "Starts a new game at a later level.", .key = "enhancements.start_level", .offset = 36,
        .choices = [](const ov::Config&, const PageLists&) {
            // There are 20 choices, and index i means level i + 1.
            std::vector<std::string> out{"1 (original)"};
            for (int n = 2; n <= 20; ++n) out.push_back(std::to_string(n));
            return out;
        },
        .selected = [](const ov::Config& c, const PageLists&) { return std::clamp(c.enhancements.start_level, 1, 20) - 1; },
        .choose = [](ov::Config& c, const PageLists&, int i) {
            // Only indexes 0 to 19 are accepted; 19 stores level 20.
            if (i < 0 || i >= 20) return RowEffect{};
            c.enhancements.start_level = i + 1;
            return rows::changed();
        },
        .afterNote = true,
    });
    r.push_back(toggle("g.slow", "slow motion", "The game runs at 20 ticks a second instead of 30.",
                       "enhancements.slow_motion", 72, [](const ov::Config& c) { return c.enhancements.slow_motion; },
                       [](ov::Config& c, bool on) { c.enhancements.slow_motion = on; return rows::changed(); }, true));
    r.push_back(section("original bugs", 114, true));
    // The original-bug toggles show "fixed" or "original" and move the preset to custom like the
    // accessibility rows.
    r.push_back(toggle("g.hitbox", "button hit box",
                       "The original's buttons react to touches twice as wide as their text. Fixed = only on the text.",
                       "enhancements.fix_button_hitbox", 144,
                       [](const ov::Config& c) { return c.enhancements.fix_button_hitbox; },
                       [](ov::Config& c, bool on) { c.enhancements.fix_button_hitbox = on; return custom(c); }, true,
                       false, "fixed", "original"));
    r.push_back(toggle("g.twinkle", "star twinkle",
                       "The background stars use random() & 10 instead of % 10. Fixed = the twinkle as intended.",
                       "enhancements.fix_star_twinkle", 180,
                       [](const ov::Config& c) { return c.enhancements.fix_star_twinkle; },
                       [](ov::Config& c, bool on) { c.enhancements.fix_star_twinkle = on; return custom(c); }, true,
                       false, "fixed", "original"));
    r.push_back(section("launcher", 222, true));
    r.push_back({
        .kind = RowKind::Selector, .id = "g.onplay", .label = "after pressing play",
        .help = "What the launcher does while the game runs.", .key = "launcher.on_play", .offset = 252,
        .choices = [](const ov::Config&, const PageLists&) { return rows::labels(kOnPlay); },
        .selected = [](const ov::Config& c, const PageLists&) { return rows::position(kOnPlay, c.launcher.on_play); },
        .choose = [](ov::Config& c, const PageLists&, int i) { return rows::store(kOnPlay, c.launcher.on_play, i); },
        .afterNote = true,
    });
    r.push_back(toggle("g.static", "still background",
                       "Stops the turning core and the stars in this launcher (saves power on weak computers).",
                       "launcher.static_background", 288, [](const ov::Config& c) { return c.launcher.static_background; },
                       [](ov::Config& c, bool on) { c.launcher.static_background = on; return rows::changed(); }, true));
    // This toggles enhancements.dev_options; the rows after the developer section below carry
    // developer = true.
    r.push_back(toggle("g.dev", "show developer options", "Debug overlays, a fixed seed and reference mode.",
                       "enhancements.dev_options", 330, [](const ov::Config& c) { return c.enhancements.dev_options; },
                       [](ov::Config& c, bool on) { c.enhancements.dev_options = on; return rows::changed(); }, true));
    r.push_back(section("developer", 372, true, true));
    r.push_back(toggle("g.touches", "show touches", "Draws the virtual finger positions.", "enhancements.show_touches",
                       402, [](const ov::Config& c) { return c.enhancements.show_touches; },
                       [](ov::Config& c, bool on) { c.enhancements.show_touches = on; return rows::changed(); }, true,
                       true));
    r.push_back({
        .kind = RowKind::Selector, .id = "g.seed", .label = "fixed seed",
        .help = "Same meteors every game (for comparisons and tests).", .key = "enhancements.fixed_seed",
        .offset = 438,
        .choices = [](const ov::Config& c, const PageLists&) {
            std::vector<std::string> out{"random"};
            for (size_t i = 1; i < kSeeds.size(); ++i) out.push_back(std::to_string(kSeeds[i]));
            // A stored seed outside the table gets its own last entry so it can still be shown.
            // For example, seed 7 gives random, 1, 42, 1234, 4321, 7.
            if (!seedInTable(c.enhancements.fixed_seed)) out.push_back(std::to_string(c.enhancements.fixed_seed));
            return out;
        },
        .selected = [](const ov::Config& c, const PageLists&) {
            for (size_t i = 0; i < kSeeds.size(); ++i)
                if (kSeeds[i] == c.enhancements.fixed_seed) return int(i);
            // This is index 5 with the current table, the extra entry appended by choices.
            return int(kSeeds.size());  // the extra entry
        },
        .choose = [](ov::Config& c, const PageLists&, int i) {
            // Choosing the extra entry (index 5) is refused, so the unlisted seed stays stored.
            if (i < 0 || size_t(i) >= kSeeds.size()) return RowEffect{};  // the extra entry changes nothing
            c.enhancements.fixed_seed = kSeeds[size_t(i)];
            return rows::changed();
        },
        .afterNote = true, .developer = true,
    });
    // The action row has no key and no callbacks; only its id identifies it.
    r.push_back({.kind = RowKind::Action, .id = "g.ref", .label = "reference mode",
                 .help = "Runs the original game in a local touchHLE build, side by side (developers).",
                 .offset = 474, .afterNote = true, .developer = true});
    return r;
}

}  // namespace

const std::vector<SettingRow>& gameRows() {
    static const std::vector<SettingRow> rows = build();
    return rows;
}

// For example, a note 40 high gives 324 + 40 + 6 = 370.
int gameNoteBase(int noteHeight) { return 324 + noteHeight + 6; }

// 366 is the dev toggle's offset 330 plus one 36-high row, and 510 is the reference row's 474 plus
// 36. With a 40-high note the height is 736, or 880 with the developer rows.
int gameContentHeight(int noteHeight, bool developer) { return gameNoteBase(noteHeight) + (developer ? 510 : 366); }

bool practiceActive(const ov::Config& c) {
    // Any one of the three counts; a start level above 1 is practice even with the other two off.
    return c.enhancements.infinite_life || c.enhancements.start_level > 1 || c.enhancements.slow_motion;
}

const SettingRow* findRow(const std::string& id) {
    // The four tables are searched in this order and the first equal id wins. The pointers stay
    // valid because each table is a function-local static.
    for (const auto* table : {&displayRows(), &audioRows(), &controlsFeelRows(), &gameRows()})
        for (const SettingRow& r : *table)
            if (id == r.id && !id.empty()) return &r;
    return nullptr;
}

}  // namespace ol
