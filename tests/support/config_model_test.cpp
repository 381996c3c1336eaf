// The settings model: default maps, section resets, presets, the assets
// folder and the launcher's process-wide instance.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "config_testing.h"
#include "support/config.h"
#include "support/config_json.h"
#include "support/fileio.h"
#include "support/paths.h"
#include "testkit.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Copies the map into a vector in iteration order, so each comparison checks the order as well as
// the contents; the expected tables are written in ascending key order.
Pairs pairsOf(const ov::BindingMap& m) { return Pairs(m.begin(), m.end()); }

// Every field of every section moved off its default, plus an extra action
// in each map, so a reset that forgets a field or keeps one it should not
// shows up in the written text.
ov::Config everythingChanged() {
    ov::Config c;
    // Positional, in declaration order. A game reset keeps the first four values here (source,
    // version, verification, assets folder) and restores the other four.
    c.game = {"/copies/Orvanta.ipa", "1.0", true, "/elsewhere/assets", "/over", "portrait", false, "off"};
    c.display.mode = "exclusive";
    c.display.monitor = "DELL U2415";
    c.display.window_scale = 4;
    c.display.custom_width = 800;
    c.display.custom_height = 600;
    c.display.fullscreen_resolution = "1920x1080@60";
    c.display.render = "original";
    c.display.render_scale = 3;
    c.display.msaa = 0;
    c.display.filter = "nearest";
    c.display.integer_scaling = true;
    c.display.borders = "blur";
    c.display.vsync = false;
    c.display.show_fps = true;
    c.audio = {0.25f, 0.5f, 0.75f, "USB Headset", false};
    c.input.mouse_as_touch = false;
    c.input.wheel_pinch_step = 12.5f;
    ov::GamepadCfg& g = c.input.gamepad;
    g.enabled = false;
    g.guid = "030000005e040000";
    g.glyphs = "nintendo";
    g.spin = "off";
    g.spin_sensitivity = 2.0f;
    g.pointer_speed = 3.0f;
    g.deadzone_inner = 0.2f;
    g.deadzone_outer = 0.9f;
    g.curve = "quadratic";
    g.invert_x = g.invert_y = g.motion_tilt = true;
    g.motion_sensitivity = 0.5f;
    g.rumble = 0.7f;
    g.bindings["touch"] = "b";
    g.bindings["extra"] = "x";
    c.input.keyboard.keys["pause"] = "P";
    c.input.keyboard.keys["touch"] = "Return";
    // Positional, in declaration order, with 7 as start_level and 1234 as fixed_seed; the reset
    // checks below expect these to go back to 1 and 0.
    c.enhancements = {"custom", true, true, true, 7, true, true, true, true, true, 1234, true};
    c.launcher = {"close", true, 2, true, "game", 1280, 720, 10, 20};
    c.extras = {true, "https://example.invalid/feed", "C:\\tools\\touchHLE.exe"};
    c.version = 7;             // a reset never touches these two
    // A non-empty rawJson lets the reset test show that the kept file text survives every reset.
    c.rawJson = "{\"x\":1}";
    return c;
}

// Rendering the whole object turns "every field is equal" into one string comparison, and a
// mismatch shows which key differs.
std::string textOf(const ov::Config& c) { return ov::config_json::renderText(c); }

TEST(ConfigModel, DefaultMapsHoldTheTablesInMapOrder) {
    ov::Config c;
    EXPECT_EQ(pairsOf(c.input.gamepad.bindings),
              (Pairs{{"pause", "start"}, {"tilt_left", "leftshoulder"}, {"tilt_right", "rightshoulder"},
                     {"touch", "a"}, {"zoom_in", "righttrigger"}, {"zoom_out", "lefttrigger"}}));
    EXPECT_EQ(pairsOf(c.input.keyboard.keys),
              (Pairs{{"spin_down", "Down"}, {"spin_left", "Left"}, {"spin_right", "Right"},
                     {"spin_up", "Up"}, {"tilt_left", "Q"}, {"tilt_right", "E"}, {"touch", "Space"},
                     {"zoom_in", "="}, {"zoom_out", "-"}}));
    // pause has a gamepad default (start) but no keyboard default, which is why the changed object
    // can add one as an extra key.
    EXPECT_EQ(c.input.keyboard.keys.count("pause"), 0u);
    EXPECT_EQ(ov::GamepadCfg::defaultBindings(), c.input.gamepad.bindings);
    EXPECT_EQ(ov::KeyboardCfg::defaultKeys(), ov::InputCfg{}.keyboard.keys);
    // A fresh object is already version 2 and holds no file text; the load tests rely on this when
    // they expect version 2 after a failed load.
    EXPECT_EQ(c.version, 2);
    EXPECT_TRUE(c.rawJson.empty());
}

TEST(ConfigModel, CopiesAreIndependent) {
    ov::Config a;
    ov::Config b = a;
    // A copy holds its own maps and strings: changes made through b leave a at its defaults.
    b.input.gamepad.bindings["touch"] = "b";
    b.game.orientation = "portrait";
    EXPECT_EQ(a.input.gamepad.bindings["touch"], "a");
    EXPECT_EQ(a.game.orientation, "landscape");
}

// For each name: what the reset object must equal, built from a changed
// object by putting back the fields that name resets.
struct ResetCase {
    const char* name;
    void (*expect)(ov::Config& c);  // turns the changed object into the expected one
};

// Section names are matched exactly. "Game", the empty name, "keyboard" (a subsection, not a
// section) and "display " with a trailing space reset nothing, so for them the expected object is
// the changed one as it stands. An enhancements reset keeps two facts about the user, so its
// expectation sets them back to true after taking the defaults.
const ResetCase kResets[] = {
    {"game",
     [](ov::Config& c) {
         ov::GameCfg d;
         c.game.override_dir = d.override_dir;
         c.game.orientation = d.orientation;
         c.game.pause_in_background = d.pause_in_background;
         c.game.web_button = d.web_button;
     }},
    {"display", [](ov::Config& c) { c.display = ov::DisplayCfg{}; }},
    {"audio", [](ov::Config& c) { c.audio = ov::AudioCfg{}; }},
    {"input", [](ov::Config& c) { c.input = ov::InputCfg{}; }},
    {"enhancements",
     [](ov::Config& c) {
         ov::EnhancementsCfg d;
         d.dev_options = true;
         d.photosensitivity_notice_shown = true;
         c.enhancements = d;
     }},
    {"launcher", [](ov::Config& c) { c.launcher = ov::LauncherCfg{}; }},
    {"extras", [](ov::Config& c) { c.extras = ov::ExtrasCfg{}; }},
    {"Game", [](ov::Config&) {}},
    {"", [](ov::Config&) {}},
    {"keyboard", [](ov::Config&) {}},
    {"display ", [](ov::Config&) {}},
};

TEST(ConfigModel, ResetSectionResetsOnlyWhatItNames) {
    for (const ResetCase& rc : kResets) {
        SCOPED_TRACE(std::string("section '") + rc.name + "'");
        // A fresh changed object for each name, so each reset is judged alone and not on top of
        // the previous ones.
        ov::Config actual = everythingChanged();
        actual.resetSection(rc.name);
        ov::Config expected = everythingChanged();
        rc.expect(expected);
        EXPECT_EQ(textOf(actual), textOf(expected));
        // version and rawJson lie outside every section, so no name, valid or not, may change
        // them.
        EXPECT_EQ(actual.version, 7);
        EXPECT_EQ(actual.rawJson, "{\"x\":1}");
    }
}

// The resets are applied one after another to one object; each group of checks looks only at the
// section just reset.
TEST(ConfigModel, ResetSectionKeepsTheImportRecordAndUserFacts) {
    ov::Config c = everythingChanged();
    c.resetSection("game");
    EXPECT_EQ(c.game.orientation, "landscape");
    EXPECT_EQ(c.game.dump_source, "/copies/Orvanta.ipa");
    EXPECT_EQ(c.game.dump_version, "1.0");
    EXPECT_TRUE(c.game.dump_verified);
    EXPECT_EQ(c.game.assets_dir, "/elsewhere/assets");

    c.resetSection("enhancements");
    EXPECT_TRUE(c.enhancements.dev_options);
    EXPECT_TRUE(c.enhancements.photosensitivity_notice_shown);
    EXPECT_EQ(c.enhancements.start_level, 1);
    EXPECT_EQ(c.enhancements.fixed_seed, 0);
    EXPECT_EQ(c.enhancements.preset, "original");

    c.resetSection("input");
    EXPECT_EQ(c.input.keyboard.keys.count("pause"), 0u);
    EXPECT_EQ(c.input.gamepad.bindings.count("extra"), 0u);
    // After the input reset the extra actions are gone: the maps go back to the nine default keys
    // and six default bindings and are not merged over the changed maps.
    EXPECT_EQ(c.input.keyboard.keys.size(), 9u);
    EXPECT_EQ(c.input.gamepad.bindings.size(), 6u);

    c.resetSection("launcher");
    // Launcher defaults: a 960 by 640 window, with -1 for both positions.
    EXPECT_EQ(c.launcher.window_w, 960);
    EXPECT_EQ(c.launcher.window_h, 640);
    EXPECT_EQ(c.launcher.window_x, -1);
    EXPECT_EQ(c.launcher.window_y, -1);
}

// "original" turns both switches off, and "recommended" turns reduced flashing on and high
// contrast off from either start. Every other name, including "Original" and "recommended " with a
// trailing space, leaves both switches as they were but is still stored as the preset.
TEST(ConfigModel, ApplyPresetTouchesOnlyItsTwoSwitches) {
    struct Case {
        const char* name;
        bool reduceBefore, contrastBefore;
        bool reduceAfter, contrastAfter;
    } const cases[] = {
        {"original", true, true, false, false},
        {"recommended", false, true, true, false},
        {"recommended", true, false, true, false},
        {"custom", true, true, true, true},
        {"Original", true, true, true, true},
        {"recommended ", false, true, false, true},
        {"", false, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("preset '") + k.name + "'");
        ov::Config c = everythingChanged();
        c.enhancements.reduce_flashing = k.reduceBefore;
        c.enhancements.high_contrast_meteors = k.contrastBefore;
        ov::Config expected = c;
        c.enhancements.applyPreset(k.name);
        EXPECT_EQ(c.enhancements.preset, k.name);
        EXPECT_EQ(c.enhancements.reduce_flashing, k.reduceAfter);
        EXPECT_EQ(c.enhancements.high_contrast_meteors, k.contrastAfter);
        // Nothing else moved.
        expected.enhancements.preset = k.name;
        expected.enhancements.reduce_flashing = k.reduceAfter;
        expected.enhancements.high_contrast_meteors = k.contrastAfter;
        // The text comparison catches any other field that applyPreset might move.
        EXPECT_EQ(textOf(c), textOf(expected));
    }
}

TEST(ConfigModel, AssetsDirIsTheSettingOrTheDefaultFolder) {
    ovtest::TempDir tmp;
    cfgtest::DataDirAt data(tmp.path());
    ov::Config c;
    // With no stored folder the default is the data folder plus "assets", joined by plain
    // concatenation, and asking for it does not create the folder.
    EXPECT_EQ(c.assetsDir(), tmp.path() + "assets");
    EXPECT_FALSE(ov::dirExists(tmp.path() + "assets"));  // nothing is created

    // Stored values come back verbatim: trailing separators, a relative path and a lone space are
    // not normalised, resolved or treated as empty.
    const char* stored[] = {"D:\\Games\\Orvanta\\", "/srv/assets/", "relative/assets", " "};
    for (const char* s : stored) {
        c.game.assets_dir = s;
        EXPECT_EQ(c.assetsDir(), s);
    }
}

// The only test that calls Config::get(): the instance is process-wide.
TEST(ConfigModel, GetLoadsOnceFromTheDefaultPathAndNeverWrites) {
    ovtest::TempDir tmp;
    cfgtest::DataDirAt data(tmp.path());
    const std::string file = tmp.path() + "config.json";
    const std::string text = "{\"version\": 2, \"display\": {\"msaa\": 8}, \"mine\": true}";
    ovtest::writeText(file, text);

    // The first get() loads config.json from the folder DataDirAt points at and keeps the file
    // text, including the unknown "mine" member, as rawJson.
    ov::Config& first = ov::Config::get();
    EXPECT_EQ(first.display.msaa, 8);
    EXPECT_EQ(first.rawJson, text);

    // The file is rewritten and the instance is changed in memory. The second get() must return
    // the same object with the old msaa and the new volume, so it neither reloads nor resets.
    ovtest::writeText(file, "{\"version\": 2, \"display\": {\"msaa\": 2}}");
    first.audio.master = 0.5f;
    ov::Config& second = ov::Config::get();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.display.msaa, 8);  // not loaded again
    EXPECT_EQ(second.audio.master, 0.5f);

    // Listing the folder shows that get() wrote nothing beside config.json, neither a temp file
    // nor a backup, and the file still holds the text written last.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(ov::fsPath(tmp.path())))
        names.push_back(ov::fromFsPath(e.path().filename()));
    EXPECT_EQ(names, std::vector<std::string>{"config.json"});
    EXPECT_EQ(ovtest::readText(file), "{\"version\": 2, \"display\": {\"msaa\": 2}}");
}

}  // namespace
