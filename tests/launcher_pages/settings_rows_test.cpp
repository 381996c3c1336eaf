// The settings tabs' rows driven by id: each change lands in the config.json
// key the row names (and nowhere else but its stated side effects), stored
// values show the right choice, rows disable by the stated rules, and the
// tabs' defaults put the right sections back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <set>

#include "pages/controls_rows.h"
#include "pages/display_lists.h"
#include "pages/section_defaults.h"
#include "pages/settings_rows.h"
#include "pages/value_text.h"
#include "support/config.h"

#include "testkit.h"

namespace {

using Flat = std::map<std::string, nlohmann::json>;

// config.json as written to disk, flattened to "/section/key" paths.
Flat savedFile(const ov::Config& cfg, const ovtest::TempDir& dir) {
    // Every call saves to the same path, so each save overwrites the last one; callers keep the
    // returned Flat rather than the file.
    const std::string path = dir / "config.json";
    EXPECT_TRUE(cfg.save(path));
    // With a null callback and exceptions off, bad JSON gives a discarded value instead of
    // throwing, and the next line checks for that.
    nlohmann::json j = nlohmann::json::parse(ovtest::readText(path), nullptr, false);
    EXPECT_FALSE(j.is_discarded());
    Flat out;
    // flatten turns nested objects into JSON-pointer keys such as "/display/mode" with leaf
    // values, so a change anywhere in the file shows up as a change to one key.
    const nlohmann::json flat = j.flatten();
    for (auto it = flat.begin(); it != flat.end(); ++it) out[it.key()] = it.value();
    return out;
}

// Returns the keys that differ between the two files: a key whose value changed, a key only in a,
// or a key only in b. Example: a = {/x:1, /y:2} and b = {/x:1, /y:3, /z:4} give {/y, /z}.
std::set<std::string> changedKeys(const Flat& a, const Flat& b) {
    std::set<std::string> out;
    for (const auto& [k, v] : a)
        if (!b.count(k) || b.at(k) != v) out.insert(k);
    for (const auto& [k, v] : b)
        if (!a.count(k)) out.insert(k);
    return out;
}

// Turns a row's dotted key into flatten's path form: "display.mode" becomes "/display/mode". Only
// dots are replaced, so it matches flatten's keys only when the key has no '/' or '~'.
std::string pointer(const std::string& dotted) {
    std::string p = "/" + dotted;
    for (char& c : p)
        if (c == '.') c = '/';
    return p;
}

// Fixed system lists for rows whose choices come from the machine: two monitors, three window
// scales, "desktop" plus two fullscreen modes, two audio devices and one gamepad as a (name, guid)
// pair.
ol::PageLists sampleLists() {
    ol::PageLists l;
    l.monitors = {"DELL U2415", "LG HDR 4K"};
    l.windowScales = {1, 2, 3};
    l.fullscreenModes = {"desktop", "1920x1080@60", "1280x720@60"};
    l.audioDevices = {"Speakers", "Headphones"};
    l.gamepads = {{"Xbox Controller", "030000005e040000"}};
    return l;
}

// Keys a row may change besides its own.
std::set<std::string> sideEffects(const std::string& id) {
    // d.size also clears the custom width and height. Each enhancement toggle can switch the
    // preset to "custom", and choosing a preset rewrites the two flags it controls.
    if (id == "d.size") return {"/display/custom_width", "/display/custom_height"};
    if (id == "g.flash" || id == "g.hcm" || id == "g.hitbox" || id == "g.twinkle") return {"/enhancements/preset"};
    if (id == "g.preset") return {"/enhancements/reduce_flashing", "/enhancements/high_contrast_meteors"};
    return {};
}

// Makes one edit that always differs from the current value. Selectors move to the next choice,
// toggles flip, and sliders step up unless that would pass hi, in which case they step down. The
// row's effect is returned through e.
void changeRow(const ol::SettingRow& r, ov::Config& cfg, const ol::PageLists& l, ol::RowEffect& e) {
    switch (r.kind) {
        case ol::RowKind::Selector: {
            int n = int(r.choices(cfg, l).size());
            // The modulo wraps from the last choice back to the first; with 3 choices, selected 2
            // becomes 0. The row must offer at least one choice.
            e = r.choose(cfg, l, (r.selected(cfg, l) + 1) % n);
            break;
        }
        case ol::RowKind::Toggle: e = r.setOn(cfg, !r.isOn(cfg)); break;
        case ol::RowKind::Slider: {
            float v = r.value(cfg);
            // The 1e-4 tolerance lets a step that lands exactly on hi count despite float
            // rounding. With v = 0.9, step 0.1 and hi 1.0, the sum is about 1.0, which is at most
            // 1.0001, so v rises. At v = 1.0 it falls to 0.9.
            e = r.setValue(cfg, v + r.step <= r.hi + 1e-4f ? v + r.step : v - r.step);
            break;
        }
        // Section, note and action rows reach here only if a caller passes them, and then e keeps
        // its default.
        default: break;
    }
}

// Starting from a default config each time, every editing row in all four tables must report a
// change, change its own key, and change nothing else beyond its listed side effects.
TEST(SettingRows, EveryEditingRowChangesItsOwnConfigKey) {
    ovtest::TempDir dir;
    const ol::PageLists lists = sampleLists();
    int rowsChecked = 0;
    for (const auto* table : {&ol::displayRows(), &ol::audioRows(), &ol::controlsFeelRows(), &ol::gameRows()}) {
        for (const ol::SettingRow& r : *table) {
            // These row kinds have no config key to change.
            if (r.kind == ol::RowKind::Section || r.kind == ol::RowKind::Note || r.kind == ol::RowKind::Action)
                continue;
            // A fresh config for each row keeps one row's edit from hiding or causing another
            // row's change.
            ov::Config cfg;
            const Flat before = savedFile(cfg, dir);
            ol::RowEffect e;
            changeRow(r, cfg, lists, e);
            EXPECT_TRUE(e.changed) << r.id;
            const std::set<std::string> changed = changedKeys(before, savedFile(cfg, dir));
            EXPECT_TRUE(changed.count(pointer(r.key))) << r.id << " should change " << r.key;
            std::set<std::string> allowed = sideEffects(r.id);
            allowed.insert(pointer(r.key));
            for (const std::string& k : changed) EXPECT_TRUE(allowed.count(k)) << r.id << " also changed " << k;
            ++rowsChecked;
        }
    }
    // Only the total across the four tables is checked, so this sum must be updated whenever an
    // editing row is added or removed.
    EXPECT_EQ(rowsChecked, 12 + 6 + 15 + 16);
}

TEST(SettingRows, IdsAreUniqueAndFindable) {
    std::set<std::string> ids;
    for (const auto* table : {&ol::displayRows(), &ol::audioRows(), &ol::controlsFeelRows(), &ol::gameRows()})
        for (const ol::SettingRow& r : *table) {
            // id is a C string; rows with an empty id cannot be looked up and are skipped.
            if (*r.id == 0) continue;
            EXPECT_TRUE(ids.insert(r.id).second) << r.id;
            // findRow must return the address of the table entry itself, not a copy.
            EXPECT_EQ(ol::findRow(r.id), &r);
        }
    EXPECT_EQ(ol::findRow("nope"), nullptr);
    EXPECT_EQ(ol::findRow(""), nullptr);
    EXPECT_EQ(ol::displayRows().size(), 12u);
    EXPECT_EQ(ol::controlsFeelRows().size(), 16u);
}

// Looks up a row by id and records a test failure when it is not found.
const ol::SettingRow& row(const char* id) {
    const ol::SettingRow* r = ol::findRow(id);
    EXPECT_NE(r, nullptr) << id;
    return *r;
}

// The default argument builds a new set of sample lists on every call.
int shown(const char* id, const ov::Config& cfg, const ol::PageLists& l = sampleLists()) {
    return row(id).selected(cfg, l);
}

TEST(DisplayRows, StoredValuesShowTheirChoice) {
    ov::Config cfg;
    const ol::PageLists l = sampleLists();
    // The default mode shows as choice 0, and "exclusive" is choice 2.
    EXPECT_EQ(shown("d.mode", cfg), 0);
    cfg.display.mode = "exclusive";
    EXPECT_EQ(shown("d.mode", cfg), 2);
    cfg.display.mode = "Exclusive";  // unknown: the first choice, kept until changed
    EXPECT_EQ(shown("d.mode", cfg), 0);
    EXPECT_EQ(cfg.display.mode, "Exclusive");

    // Monitor labels are lowercased and come after "primary", so system monitor i appears at index
    // i + 1.
    EXPECT_EQ(row("d.monitor").choices(cfg, l), (std::vector<std::string>{"primary", "dell u2415", "lg hdr 4k"}));
    cfg.display.monitor = "LG HDR 4K";
    EXPECT_EQ(shown("d.monitor", cfg), 2);
    cfg.display.monitor = "lg hdr 4k";  // original case only
    EXPECT_EQ(shown("d.monitor", cfg), 0);

    // An msaa value that is not among the choices shows as the first choice; 8 is at index 3.
    cfg.display.msaa = 3;
    EXPECT_EQ(shown("d.msaa", cfg), 0);
    cfg.display.msaa = 8;
    EXPECT_EQ(shown("d.msaa", cfg), 3);
    cfg.display.render = "HD";
    EXPECT_EQ(shown("d.render", cfg), 0);
    cfg.display.filter = "nearest";
    EXPECT_EQ(shown("d.filter", cfg), 1);
    // Fullscreen labels come from fullscreenModes: "desktop" reads "same as the desktop", and
    // every other mode gets a " hz" suffix.
    cfg.display.fullscreen_resolution = "1280x720@60";
    EXPECT_EQ(shown("d.fsres", cfg), 2);
    EXPECT_EQ(row("d.fsres").choices(cfg, l),
              (std::vector<std::string>{"same as the desktop", "1920x1080@60 hz", "1280x720@60 hz"}));
}

TEST(DisplayRows, MonitorChoiceStoresTheSystemNameAndRebuildsLists) {
    ov::Config cfg;
    const ol::PageLists l = sampleLists();
    // The system name is stored in its original case, not the lowercase label. Index 0, "primary",
    // stores an empty name.
    ol::RowEffect e = row("d.monitor").choose(cfg, l, 1);
    EXPECT_EQ(cfg.display.monitor, "DELL U2415");
    EXPECT_TRUE(e.rebuildDisplayLists);
    row("d.monitor").choose(cfg, l, 0);
    EXPECT_EQ(cfg.display.monitor, "");
}

TEST(DisplayRows, WindowSizeEntriesAndTheCustomSize) {
    ov::Config cfg;
    const ol::PageLists l = sampleLists();
    // Each label is the 480 x 320 base size multiplied by the scale. Portrait swaps the two sides,
    // while landscape_flipped keeps the landscape order.
    EXPECT_EQ(row("d.size").choices(cfg, l),
              (std::vector<std::string>{"480 x 320  (x1)", "960 x 640  (x2)", "1440 x 960  (x3)"}));
    EXPECT_EQ(shown("d.size", cfg), 1);  // window_scale 2
    cfg.game.orientation = "portrait";
    EXPECT_EQ(row("d.size").choices(cfg, l)[0], "320 x 480  (x1)");
    cfg.game.orientation = "landscape_flipped";
    EXPECT_EQ(row("d.size").choices(cfg, l)[0], "480 x 320  (x1)");

    // A nonzero custom size adds one entry after the scales. That entry is selected while the
    // custom size is set, at index windowScales.size(), which is 3 here.
    cfg.display.custom_width = 1000;
    cfg.display.custom_height = 700;
    EXPECT_EQ(row("d.size").choices(cfg, l).back(), "custom 1000 x 700");
    EXPECT_EQ(shown("d.size", cfg), 3);
    EXPECT_FALSE(row("d.size").choose(cfg, l, 3).changed);  // the custom entry changes nothing
    // Picking a scale stores window_scale and resets the custom size to 0, which is why d.size
    // lists those keys as side effects.
    EXPECT_TRUE(row("d.size").choose(cfg, l, 1).changed);
    EXPECT_EQ(cfg.display.window_scale, 2);
    EXPECT_EQ(cfg.display.custom_width, 0);
    EXPECT_EQ(row("d.size").choices(cfg, l).size(), 3u);  // the custom entry is gone
}

// setup edits a default config, and disabled is the result expected from the row's rule.
struct DisableCase {
    const char* id;
    void (*setup)(ov::Config&);
    bool disabled;
};

TEST(DisplayRows, DisabledRules) {
    const DisableCase cases[] = {
        {"d.size", [](ov::Config&) {}, false},
        {"d.size", [](ov::Config& c) { c.display.mode = "borderless"; }, true},
        {"d.fsres", [](ov::Config&) {}, true},
        {"d.fsres", [](ov::Config& c) { c.display.mode = "exclusive"; }, false},
        {"d.msaa", [](ov::Config& c) { c.display.render = "original"; }, true},
        {"d.int", [](ov::Config&) {}, true},
        {"d.int", [](ov::Config& c) { c.display.render = "original"; }, false},
        {"c.tiltsens", [](ov::Config&) {}, true},
        {"c.tiltsens", [](ov::Config& c) { c.input.gamepad.motion_tilt = true; }, false},
    };
    for (const DisableCase& c : cases) {
        ov::Config cfg;
        c.setup(cfg);
        const ol::SettingRow& r = row(c.id);
        // disabled is a function pointer that may be null; a null rule means the row is never
        // disabled.
        EXPECT_EQ(r.disabled && r.disabled(cfg), c.disabled) << c.id;
    }
    for (const auto* table : {&ol::audioRows(), &ol::gameRows()})
        for (const ol::SettingRow& r : *table) EXPECT_EQ(r.disabled, nullptr) << r.id;
}

// Choosing "exclusive fullscreen" enables the resolution row at once.
TEST(DisplayRows, ChangeIsSeenByRowsBelowInTheSameFrame) {
    // Disable rules read cfg on every call, so a mode choice affects the rows below it without any
    // rebuild step.
    ov::Config cfg;
    const ol::PageLists l = sampleLists();
    row("d.mode").choose(cfg, l, 2);
    EXPECT_FALSE(row("d.fsres").disabled(cfg));
    EXPECT_TRUE(row("d.size").disabled(cfg));
}

TEST(DisplayRows, OrientationRebuildsTheLists) {
    ov::Config cfg;
    // Orientation changes the window-size labels, so the effect asks for the lists to be rebuilt.
    EXPECT_TRUE(row("d.orient").choose(cfg, sampleLists(), 1).rebuildDisplayLists);
    EXPECT_EQ(cfg.game.orientation, "portrait");
}

// Builds a display with a known usable area and an optional list of modes; the other SystemDisplay
// fields stay at their defaults.
ol::SystemDisplay display(const char* name, int w, int h, std::vector<ol::ModeFact> modes = {}) {
    ol::SystemDisplay d;
    d.name = name;
    d.hasUsable = true;
    d.usableW = w;
    d.usableH = h;
    d.modes = std::move(modes);
    return d;
}

struct ScaleCase {
    int w, h;
    const char* orientation;
    std::vector<int> scales;
};

// The expected lists are the scales whose base size fits the usable area. At 1366x728 landscape,
// x2 is 960x640 and fits, but x3 is 1440x960 and does not. At 3840x2160, x6 is 2880x1920 and fits,
// while x7 needs a height of 2240.
TEST(DisplayLists, WindowScalesFitTheUsableArea) {
    const ScaleCase cases[] = {
        {1366, 728, "landscape", {1, 2}},
        {1366, 728, "portrait", {1}},
        {400, 300, "landscape", {1}},  // nothing fits: still one size
        {1920, 1040, "landscape_flipped", {1, 2, 3}},
        {3840, 2160, "landscape", {1, 2, 3, 4, 5, 6}},
    };
    for (const ScaleCase& c : cases) {
        ov::Config cfg;
        cfg.game.orientation = c.orientation;
        EXPECT_EQ(ol::buildDisplayLists({display("A", c.w, c.h)}, cfg).windowScales, c.scales)
            << c.w << "x" << c.h << " " << c.orientation;
    }
}

// With no displays, the window scales fall back to {1, 2, 3}, "desktop" is the only fullscreen
// mode, and chosen is -1.
TEST(DisplayLists, NoDisplays) {
    ov::Config cfg;
    ol::DisplayLists l = ol::buildDisplayLists({}, cfg);
    EXPECT_TRUE(l.monitors.empty());
    EXPECT_EQ(l.windowScales, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(l.fullscreenModes, std::vector<std::string>{"desktop"});
    EXPECT_EQ(l.chosen, -1);
}

// 59.94 rounds to 60 and merges with the existing 60 entry. Modes keep their first-seen order
// after "desktop".
TEST(DisplayLists, ModesRoundedAndDeduplicated) {
    ov::Config cfg;
    auto d = display("A", 1920, 1040,
                     {{1920, 1080, 60.0f}, {1920, 1080, 59.94f}, {1920, 1080, 144.0f}, {1280, 720, 60.0f}});
    EXPECT_EQ(ol::buildDisplayLists({d}, cfg).fullscreenModes,
              (std::vector<std::string>{"desktop", "1920x1080@60", "1920x1080@144", "1280x720@60"}));
}

// Two displays of one name: the lists and the selector use the first, as the
// game opens on the first.
TEST(DisplayLists, SameNameTwiceUsesTheFirstMatch) {
    ov::Config cfg;
    cfg.display.monitor = "Generic Monitor";
    std::vector<ol::SystemDisplay> ds = {display("Built-in", 1366, 728),
                                         display("Generic Monitor", 1920, 1040, {{1920, 1080, 60}}),
                                         display("Generic Monitor", 3840, 2160, {{3840, 2160, 60}})};
    ol::DisplayLists l = ol::buildDisplayLists(ds, cfg);
    // chosen is 1, the first display named "Generic Monitor", and its area and modes fill the
    // lists. The selector shows 2 because "primary" takes index 0.
    EXPECT_EQ(l.chosen, 1);
    EXPECT_EQ(l.windowScales, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(l.fullscreenModes, (std::vector<std::string>{"desktop", "1920x1080@60"}));
    ol::PageLists pl;
    pl.monitors = l.monitors;
    EXPECT_EQ(shown("d.monitor", cfg, pl), 2);
}

TEST(DisplayLists, UnnamedDisplaysAndAnUnpluggedMonitor) {
    ov::Config cfg;
    cfg.display.monitor = "Gone";
    // Unnamed displays are labelled "display N", counted from 1.
    ol::DisplayLists l = ol::buildDisplayLists({display("", 1366, 728), display("", 1920, 1040)}, cfg);
    EXPECT_EQ(l.monitors, (std::vector<std::string>{"display 1", "display 2"}));
    EXPECT_EQ(l.chosen, 0);  // the first display; the stored name stays
    EXPECT_EQ(cfg.display.monitor, "Gone");
    ol::PageLists pl;
    pl.monitors = l.monitors;
    EXPECT_EQ(shown("d.monitor", cfg, pl), 0);  // "primary"
}

// When audio devices share a name, the selector shows the last match, index 3. The gamepad
// selector instead shows the first match.
TEST(AudioRows, DeviceShowsTheLastEntryOfItsName) {
    ov::Config cfg;
    ol::PageLists l;
    l.audioDevices = {"USB Audio", "HDMI", "USB Audio"};
    EXPECT_EQ(row("a.device").choices(cfg, l),
              (std::vector<std::string>{"default device", "usb audio", "hdmi", "usb audio"}));
    EXPECT_EQ(shown("a.device", cfg, l), 0);
    cfg.audio.device = "USB Audio";
    EXPECT_EQ(shown("a.device", cfg, l), 3);
    cfg.audio.device = "Unplugged";
    EXPECT_EQ(shown("a.device", cfg, l), 0);
    // Choosing a device stores its system name and asks for audio to be applied. Index 0 stores
    // "default".
    ol::RowEffect e = row("a.device").choose(cfg, l, 2);
    EXPECT_EQ(cfg.audio.device, "HDMI");
    EXPECT_TRUE(e.applyAudio);
    row("a.device").choose(cfg, l, 0);
    EXPECT_EQ(cfg.audio.device, "default");
}

// shown formats a slider value, and the volume rows format it as a whole percent.
TEST(AudioRows, VolumesShowPercentAndLauncherMusicStartsAndStops) {
    EXPECT_EQ(row("a.master").shown(0.7f), "70%");
    EXPECT_EQ(row("a.master").shown(0.5f), "50%");
    ov::Config cfg;
    // Each change of the launcher-music toggle sets exactly one of musicOn or musicOff, matching
    // the new value.
    ol::RowEffect on = row("a.lmusic").setOn(cfg, true);
    EXPECT_TRUE(on.musicOn && !on.musicOff && cfg.launcher.music);
    ol::RowEffect off = row("a.lmusic").setOn(cfg, false);
    EXPECT_TRUE(off.musicOff && !off.musicOn && !cfg.launcher.music);
}

TEST(ControlsRows, ControllerListAndFormats) {
    ov::Config cfg;
    ol::PageLists l;
    // A pad with an empty name is listed as "?". Matching is by guid, so two pads with the same
    // guid both match, and the first is shown.
    l.gamepads = {{"Xbox Controller", "guid-1"}, {"", "guid-2"}, {"Xbox Controller", "guid-1"}};
    EXPECT_EQ(row("c.dev").choices(cfg, l),
              (std::vector<std::string>{"automatic", "xbox controller", "?", "xbox controller"}));
    EXPECT_EQ(shown("c.dev", cfg, l), 0);
    cfg.input.gamepad.guid = "guid-1";
    EXPECT_EQ(shown("c.dev", cfg, l), 1);  // two identical pads: the first
    cfg.input.gamepad.guid = "missing";
    EXPECT_EQ(shown("c.dev", cfg, l), 0);
    // A guid that is not connected shows "automatic" but stays in the config until another choice
    // is made.
    EXPECT_EQ(cfg.input.gamepad.guid, "missing");  // not overwritten
    row("c.dev").choose(cfg, l, 3);
    EXPECT_EQ(cfg.input.gamepad.guid, "guid-1");
    row("c.dev").choose(cfg, l, 0);
    EXPECT_EQ(cfg.input.gamepad.guid, "auto");

    // Each slider row formats its value in its own way. The rumble row shows "off" at zero.
    EXPECT_EQ(row("c.wheel").shown(30.0f), "30");
    EXPECT_EQ(row("c.dzi").shown(0.15f), "15%");
    EXPECT_EQ(row("c.rumble").shown(0.0f), "off");
    EXPECT_EQ(row("c.rumble").shown(0.3f), "30%");
    EXPECT_EQ(row("c.spinsens").shown(1.0f), "1.00x");
    cfg.input.gamepad.spin = "Off";
    EXPECT_EQ(shown("c.spin", cfg), 0);
    cfg.input.gamepad.glyphs = "playstation";
    EXPECT_EQ(shown("c.glyph", cfg), 2);
}

TEST(ControlsRows, GlyphForceAndRumbleTest) {
    // forcedFamily is case-sensitive: "Xbox" and "auto" both give -1, meaning no forced family.
    EXPECT_EQ(ol::forcedFamily("playstation"), 2);
    EXPECT_EQ(ol::forcedFamily("nintendo"), 3);
    EXPECT_EQ(ol::forcedFamily("xbox"), 1);
    EXPECT_EQ(ol::forcedFamily("auto"), -1);
    EXPECT_EQ(ol::forcedFamily("Xbox"), -1);
    // Strength 0 gives Off even with a controller connected. A nonzero strength with no controller
    // gives NoController.
    EXPECT_EQ(ol::rumbleTest(0.0f, true), ol::RumbleTest::Off);
    EXPECT_EQ(ol::rumbleTest(0.5f, true), ol::RumbleTest::Pulse);
    EXPECT_EQ(ol::rumbleTest(0.5f, false), ol::RumbleTest::NoController);
    EXPECT_STREQ(ol::rumbleTestMessage(ol::RumbleTest::Off), "rumble is off");
    EXPECT_STREQ(ol::rumbleTestMessage(ol::RumbleTest::NoController), "no controller connected");
    EXPECT_EQ(ol::rumbleTestValue(false), "no controller");
}

TEST(GameRows, PresetRules) {
    ov::Config cfg;
    const ol::PageLists l;
    // Turning on an enhancement toggle marks the preset "custom". Choosing "original" again turns
    // reduce_flashing back off.
    row("g.flash").setOn(cfg, true);
    EXPECT_EQ(cfg.enhancements.preset, "custom");
    row("g.preset").choose(cfg, l, 0);  // "original" again
    EXPECT_EQ(cfg.enhancements.preset, "original");
    EXPECT_FALSE(cfg.enhancements.reduce_flashing);

    cfg.enhancements.high_contrast_meteors = true;
    // "recommended" turns reduce_flashing on and high_contrast_meteors off, even when
    // high_contrast_meteors was on before.
    row("g.preset").choose(cfg, l, 1);
    EXPECT_EQ(cfg.enhancements.preset, "recommended");
    EXPECT_TRUE(cfg.enhancements.reduce_flashing);
    EXPECT_FALSE(cfg.enhancements.high_contrast_meteors);

    row("g.life").setOn(cfg, true);  // practice options leave the preset alone
    EXPECT_EQ(cfg.enhancements.preset, "recommended");
    row("g.hitbox").setOn(cfg, true);
    EXPECT_EQ(cfg.enhancements.preset, "custom");
    // onText and offText replace the usual toggle labels for this row.
    EXPECT_STREQ(row("g.hitbox").onText, "fixed");
    EXPECT_STREQ(row("g.hitbox").offText, "original");
}

TEST(GameRows, LevelSeedAndTextScale) {
    ov::Config cfg;
    const ol::PageLists l;
    cfg.enhancements.start_level = 25;
    // A start level beyond the list is shown at index 19 without changing the stored value.
    EXPECT_EQ(shown("g.level", cfg, l), 19);  // shown as 20; 25 stays
    EXPECT_EQ(row("g.level").choices(cfg, l).front(), "1 (original)");
    EXPECT_EQ(cfg.enhancements.start_level, 25);

    // A seed that is not one of the presets is added as an extra last choice. Choosing it changes
    // nothing, and choosing "random" stores 0 and removes it.
    cfg.enhancements.fixed_seed = 7;
    EXPECT_EQ(row("g.seed").choices(cfg, l),
              (std::vector<std::string>{"random", "1", "42", "1234", "4321", "7"}));
    EXPECT_EQ(shown("g.seed", cfg, l), 5);
    EXPECT_FALSE(row("g.seed").choose(cfg, l, 5).changed);
    row("g.seed").choose(cfg, l, 0);
    EXPECT_EQ(cfg.enhancements.fixed_seed, 0);
    EXPECT_EQ(row("g.seed").choices(cfg, l).size(), 5u);

    // Turning the text toggle on stores text_scale 2 and reports the change in textScaleChanged.
    ol::RowEffect e = row("g.text").setOn(cfg, true);
    EXPECT_EQ(cfg.launcher.text_scale, 2);
    EXPECT_TRUE(e.textScaleChanged);
    // on_play matching is case-sensitive, so "Close" shows the first choice.
    cfg.launcher.on_play = "Close";
    EXPECT_EQ(shown("g.onplay", cfg, l), 0);
}

TEST(GameRows, LayoutBelowThePracticeNote) {
    // These tests fix the game tab's layout values for an argument of 40; passing true to
    // gameContentHeight adds 144.
    EXPECT_EQ(ol::gameNoteBase(40), 370);
    EXPECT_EQ(ol::gameContentHeight(40, false), 736);
    EXPECT_EQ(ol::gameContentHeight(40, true) - ol::gameContentHeight(40, false), 144);
    int developerRows = 0;
    for (const ol::SettingRow& r : ol::gameRows()) developerRows += r.developer;
    EXPECT_EQ(developerRows, 4);
    ov::Config cfg;
    // The default config is not in practice mode, but a start level of 2 is.
    EXPECT_FALSE(ol::practiceActive(cfg));
    cfg.enhancements.start_level = 2;
    EXPECT_TRUE(ol::practiceActive(cfg));
}

TEST(TabDefaults, GameTabKeepsTextScaleAndOnPlayAndStopsTheMusic) {
    ov::Config cfg;
    cfg.launcher.music = true;
    cfg.launcher.text_scale = 2;
    cfg.launcher.on_play = "stay";
    cfg.launcher.static_background = true;
    cfg.launcher.shortcut_target = "game";
    cfg.game.dump_version = "1.0";
    cfg.game.web_button = "off";
    cfg.game.orientation = "portrait";
    cfg.enhancements.slow_motion = true;
    cfg.enhancements.dev_options = true;
    cfg.audio.master = 0.5f;
    // The game-tab reset restores its own launcher, game and enhancement keys. It keeps
    // text_scale, on_play, dump_version and dev_options, and leaves other sections such as audio
    // untouched.
    ol::DefaultsEffect e = ol::resetTabDefaults(cfg, "game");
    EXPECT_TRUE(e.reset);
    EXPECT_TRUE(e.stopMusic);  // the reset turned the launcher music off: it must stop now
    // The game-tab reset resets orientation, so it asks for the display lists to be rebuilt.
    EXPECT_TRUE(e.rebuildDisplayLists);
    EXPECT_FALSE(cfg.launcher.music);
    EXPECT_EQ(cfg.launcher.text_scale, 2);
    EXPECT_EQ(cfg.launcher.on_play, "stay");
    EXPECT_FALSE(cfg.launcher.static_background);
    EXPECT_EQ(cfg.launcher.shortcut_target, "launcher");
    EXPECT_EQ(cfg.game.dump_version, "1.0");
    EXPECT_EQ(cfg.game.web_button, "archive");
    EXPECT_FALSE(cfg.enhancements.slow_motion);
    EXPECT_TRUE(cfg.enhancements.dev_options);
    EXPECT_EQ(cfg.audio.master, 0.5f);

    ov::Config quiet;
    EXPECT_FALSE(ol::resetTabDefaults(quiet, "game").stopMusic);  // music was off: nothing to stop
}

TEST(TabDefaults, OtherTabs) {
    ov::Config cfg;
    cfg.audio.device = "HDMI";
    cfg.launcher.music = true;
    // The audio reset restores the device and asks for audio to be applied.
    ol::DefaultsEffect e = ol::resetTabDefaults(cfg, "audio");
    EXPECT_TRUE(e.applyAudio);
    EXPECT_EQ(cfg.audio.device, "default");
    EXPECT_TRUE(cfg.launcher.music);  // not part of the audio section

    // The input reset replaces the whole bindings and keys maps with their defaults, which also
    // drops entries that the defaults do not contain.
    cfg.input.gamepad.bindings["extra"] = "x";
    cfg.input.keyboard.keys["touch"] = "Q";
    cfg.input.keyboard.keys["pause"] = "P";
    EXPECT_TRUE(ol::resetTabDefaults(cfg, "input").reset);
    EXPECT_EQ(cfg.input.gamepad.bindings, ov::GamepadCfg::defaultBindings());
    EXPECT_EQ(cfg.input.keyboard.keys, ov::KeyboardCfg::defaultKeys());

    cfg.display.monitor = "X";
    cfg.game.orientation = "portrait";
    e = ol::resetTabDefaults(cfg, "display");
    EXPECT_TRUE(e.rebuildDisplayLists);
    EXPECT_EQ(cfg.display.monitor, "");
    EXPECT_EQ(cfg.game.orientation, "portrait");  // edited on the display tab, kept by its reset

    // A tab name with no defaults reports reset false.
    EXPECT_FALSE(ol::resetTabDefaults(cfg, "launcher").reset);
}

TEST(ValueText, Formats) {
    EXPECT_EQ(ol::percentText(0.15f), "15%");
    EXPECT_EQ(ol::percentText(0.0f), "0%");
    EXPECT_EQ(ol::timesText(2.25f), "2.25x");
    // wholeText drops the fraction rather than rounding, so 79.9 becomes "79". rumbleText shows
    // "off" for negative values as well as for zero.
    EXPECT_EQ(ol::wholeText(79.9f), "79");
    EXPECT_EQ(ol::rumbleText(-1.0f), "off");
}

}  // namespace
