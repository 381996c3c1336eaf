// Loading config.json: file texts against the loaded fields, the error word,
// rawJson and the log lines; typed reads, clamps and the version-1 migration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "config_testing.h"
#include "log_capture.h"
#include "support/config.h"
#include "support/config_json.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

using Lines = std::vector<std::string>;

// What rawJson must hold after the load: nothing when the text was refused, "{}" when a version-1
// file was migrated (its flat keys are not kept), or the file text byte for byte.
enum class Raw { Empty, Braces, Text };

// One file text and everything a load of it must produce: the return value, the error word, the
// log lines in order, the kept text, and an optional check of the loaded fields.
struct LoadCase {
    const char* name;
    std::string text;
    bool ok;
    const char* error;  // "" when ok
    Lines logs;         // "%PATH%" stands for the file's path
    Raw raw;
    std::function<void(const ov::Config&)> check;
};

// %PATH% is filled in for each case by withPath, because the temporary folder differs on every
// run.
const std::string kNotJson = "config: %PATH% is not valid JSON, using defaults";
const std::string kMigrated = "config: migrated version-1 settings";
// The line names the member alone, without its section: gamepad.enabled is logged as 'enabled',
// and a section that is not an object is logged under the section's own name.
std::string bad(const char* key) { return std::string("config: bad value for '") + key + "', using default"; }

// The written form of the object: a compact way to say "every field is at its default".
std::string fieldsOf(const ov::Config& c) {
    ov::Config copy = c;
    copy.rawJson.clear();
    return ov::config_json::renderText(copy);
}
// Rendered once from a default object, so allDefaults needs only one string comparison per case.
const std::string kDefaults = fieldsOf(ov::Config{});

void allDefaults(const ov::Config& c) { EXPECT_EQ(fieldsOf(c), kDefaults); }

std::vector<LoadCase> loadCases() {
    // In order: texts that are not one JSON object (comments, trailing text, arrays, bad UTF-8,
    // 300 levels of nesting) all fail the same way, while 200 levels pass and brackets inside
    // strings are not counted. Then come version detection, the flat version-1 layout, clamps,
    // number conversions, wrong types, every field, and the key maps. Expected log lines follow
    // the order in which the reader visits keys, not their order in the text.
    return {
        {"zero bytes", "", false, "invalid", {kNotJson}, Raw::Empty, allDefaults},
        {"white space only", " \n\t", false, "invalid", {kNotJson}, Raw::Empty, allDefaults},
        {"line comment", "{\"version\": 2} // mine", false, "invalid", {kNotJson}, Raw::Empty, allDefaults},
        {"block comment", "/* x */ {\"version\": 2}", false, "invalid", {kNotJson}, Raw::Empty, allDefaults},
        {"text after the object", "{\"version\": 2} {}", false, "invalid", {kNotJson}, Raw::Empty, allDefaults},
        {"top-level array", "[{\"version\": 2}]", false, "invalid", {kNotJson}, Raw::Empty, allDefaults},
        {"top-level string", "\"config\"", false, "invalid", {kNotJson}, Raw::Empty, allDefaults},
        {"truncated", "{\"version\": 2, \"display\": {\"msaa\": 8", false, "invalid", {kNotJson}, Raw::Empty, allDefaults},
        {"invalid UTF-8 inside a string", "{\"version\": 2, \"game\": {\"dump_version\": \"1\xff\"}}", false,
         "invalid", {kNotJson}, Raw::Empty, allDefaults},
        {"nesting too deep for a save", "{\"version\": 2, \"x\": " + std::string(300, '[') + std::string(300, ']') + "}",
         false, "invalid", {kNotJson}, Raw::Empty, allDefaults},
        {"deep nesting within bounds", "{\"version\": 2, \"x\": " + std::string(200, '[') + std::string(200, ']') + "}",
         true, "", {}, Raw::Text, allDefaults},
        {"brackets inside strings do not count",
         "{\"version\": 2, \"x\": \"" + std::string(300, '[') + "\\\"" + std::string(300, '{') + "\"}", true, "", {},
         Raw::Text, allDefaults},

        {"empty object is version 1", "{}", true, "", {kMigrated}, Raw::Braces, allDefaults},
        {"only version 2", "{\"version\": 2}", true, "", {}, Raw::Text, allDefaults},
        {"version above 2 is read as 2", "{\"version\": 9, \"display\": {\"msaa\": 8}}", true, "", {}, Raw::Text,
         [](const ov::Config& c) { EXPECT_EQ(c.display.msaa, 8); }},
        {"version 1 with a display member is read as 2", "{\"version\": 1, \"display\": {\"msaa\": 8}}", true, "", {},
         Raw::Text, [](const ov::Config& c) { EXPECT_EQ(c.display.msaa, 8); }},
        {"sections without version or display are version 1",
         "{\"game\": {\"orientation\": \"portrait\"}, \"audio\": {\"master\": 0.5}}", true, "", {kMigrated},
         Raw::Braces, allDefaults},
        {"version as a string, with display", "{\"version\": \"2\", \"display\": {\"msaa\": 8}}", true, "",
         {bad("version")}, Raw::Text, [](const ov::Config& c) { EXPECT_EQ(c.display.msaa, 8); }},
        {"version as a string, without display", "{\"version\": \"2\", \"windowScale\": 3}", true, "",
         {bad("version"), kMigrated}, Raw::Braces, [](const ov::Config& c) { EXPECT_EQ(c.display.window_scale, 3); }},

        {"flat version-1 file",
         R"({"windowMode": "fullscreen", "windowScale": 0, "renderMode": "original", "renderScale": 3,
             "msaa": -2, "filter": "nearest", "integerScaling": true, "vsync": false,
             "orientation": "portrait", "masterVolume": 0.5, "musicVolume": 0.25, "sfxVolume": 0,
             "muteInBackground": false, "pauseInBackground": false, "audioDevice": "USB",
             "wheelPinchStep": 12, "gamepad": false, "webButton": "off", "assetsDir": "D:\\assets",
             "overrideDir": "/over", "language": "fr", "mode": "borderless"})",
         true, "", {kMigrated}, Raw::Braces,
         [](const ov::Config& c) {
             // This row gives both windowMode "fullscreen" and mode, and the loaded mode is
             // "borderless". The next row shows that any other windowMode, even "Fullscreen", is
             // copied as it stands.
             EXPECT_EQ(c.display.mode, "borderless");
             EXPECT_EQ(c.display.window_scale, 0);  // a migrated file is not clamped
             EXPECT_EQ(c.display.render, "original");
             EXPECT_EQ(c.display.render_scale, 3);
             // Like window_scale, msaa -2 is taken as it stands; in a version-2 file the clamp
             // would make it 0.
             EXPECT_EQ(c.display.msaa, -2);
             EXPECT_EQ(c.display.filter, "nearest");
             EXPECT_TRUE(c.display.integer_scaling);
             EXPECT_FALSE(c.display.vsync);
             EXPECT_EQ(c.game.orientation, "portrait");
             EXPECT_EQ(c.audio.master, 0.5f);
             EXPECT_EQ(c.audio.music, 0.25f);
             // Integer JSON numbers are accepted for float fields: sfxVolume 0 and wheelPinchStep
             // 12 become 0.0f and 12.0f.
             EXPECT_EQ(c.audio.sfx, 0.0f);
             EXPECT_FALSE(c.audio.mute_in_background);
             EXPECT_FALSE(c.game.pause_in_background);
             EXPECT_EQ(c.audio.device, "USB");
             EXPECT_EQ(c.input.wheel_pinch_step, 12.0f);
             EXPECT_FALSE(c.input.gamepad.enabled);
             EXPECT_EQ(c.game.web_button, "off");
             EXPECT_EQ(c.game.assets_dir, "D:\\assets");
             EXPECT_EQ(c.game.override_dir, "/over");
         }},
        {"version-1 window modes other than fullscreen pass through", "{\"windowMode\": \"Fullscreen\"}", true, "",
         {kMigrated}, Raw::Braces, [](const ov::Config& c) { EXPECT_EQ(c.display.mode, "Fullscreen"); }},
        {"version-1 keys of the wrong type", "{\"windowScale\": \"3\", \"gamepad\": 0, \"masterVolume\": null}", true,
         "", {bad("windowScale"), bad("masterVolume"), bad("gamepad"), kMigrated}, Raw::Braces, allDefaults},

        {"clamps", R"({"version": 2, "display": {"window_scale": 0, "msaa": -3},
             "enhancements": {"start_level": 0}, "launcher": {"text_scale": 3}})",
         true, "", {}, Raw::Text,
         [](const ov::Config& c) {
             // A version-2 file is clamped after reading: window_scale 0 becomes 1, msaa -3
             // becomes 0 and start_level 0 becomes 1.
             EXPECT_EQ(c.display.window_scale, 1);
             EXPECT_EQ(c.display.msaa, 0);
             EXPECT_EQ(c.enhancements.start_level, 1);
             // Here 3 gives 1, not 2, just as -2 gives 1 in a later row, while 2 is kept.
             EXPECT_EQ(c.launcher.text_scale, 1);
         }},
        {"values inside the clamps stay", R"({"version": 2, "display": {"window_scale": 5, "msaa": 0},
             "enhancements": {"start_level": 9}, "launcher": {"text_scale": 2}})",
         true, "", {}, Raw::Text,
         [](const ov::Config& c) {
             // Values already in range pass unchanged, including msaa 0, the value the clamp
             // itself produces.
             EXPECT_EQ(c.display.window_scale, 5);
             EXPECT_EQ(c.display.msaa, 0);
             EXPECT_EQ(c.enhancements.start_level, 9);
             EXPECT_EQ(c.launcher.text_scale, 2);
         }},
        {"negative text scale", R"({"version": 2, "launcher": {"text_scale": -2}})", true, "", {}, Raw::Text,
         [](const ov::Config& c) { EXPECT_EQ(c.launcher.text_scale, 1); }},
        // The render multiple stays within what the display settings offer (automatic, 1 to 8), in
        // version-2 and migrated files alike: a larger one would make a target of the GPU's limit.
        {"render scale above the offered range", R"({"version": 2, "display": {"render_scale": 2147483647}})",
         true, "", {}, Raw::Text, [](const ov::Config& c) { EXPECT_EQ(c.display.render_scale, 8); }},
        {"render scale at the top of the range", R"({"version": 2, "display": {"render_scale": 8}})", true, "", {},
         Raw::Text, [](const ov::Config& c) { EXPECT_EQ(c.display.render_scale, 8); }},
        {"render scale one above the range", R"({"version": 2, "display": {"render_scale": 9}})", true, "", {},
         Raw::Text, [](const ov::Config& c) { EXPECT_EQ(c.display.render_scale, 8); }},
        {"negative render scale is automatic", R"({"version": 2, "display": {"render_scale": -5}})", true, "", {},
         Raw::Text, [](const ov::Config& c) { EXPECT_EQ(c.display.render_scale, 0); }},
        {"render scale of a version-1 file", R"({"renderScale": 2147483647, "windowScale": 0})", true, "",
         {kMigrated}, Raw::Braces, [](const ov::Config& c) {
             // The cap of 8 also applies to a migrated file: INT32_MAX gives 8, while window_scale
             // 0 in the same file is kept. In the rows above, 9 and INT32_MAX give 8, 8 stays, and
             // -5 gives 0, the automatic setting.
             EXPECT_EQ(c.display.render_scale, 8);
             EXPECT_EQ(c.display.window_scale, 0);  // its other values are taken as they are
         }},

        {"numbers into int32 fields",
         R"({"version": 2, "display": {"msaa": 2.9, "render_scale": true, "custom_width": -2.9,
             "custom_height": 4294967297, "window_scale": 1e1},
             "launcher": {"window_w": 1e12, "window_h": -1e12, "window_x": 18446744073709551615,
                          "window_y": false},
             "enhancements": {"fixed_seed": -2147483648, "start_level": 2147483648}})",
         true, "", {}, Raw::Text,
         [](const ov::Config& c) {
             // Conversion into int32 depends on the kind of JSON number: fractions truncate toward
             // zero (2.9 gives 2, -2.9 gives -2), true and false give 1 and 0, and 1e1 gives 10.
             EXPECT_EQ(c.display.msaa, 2);
             EXPECT_EQ(c.display.render_scale, 1);
             EXPECT_EQ(c.display.custom_width, -2);
             EXPECT_EQ(c.display.custom_height, 1);  // low 32 bits
             EXPECT_EQ(c.display.window_scale, 10);
             // Floating-point values beyond the range saturate: 1e12 gives INT32_MAX and -1e12
             // gives INT32_MIN. The integer 4294967297 (2^32 + 1) instead kept its low 32 bits, 1.
             EXPECT_EQ(c.launcher.window_w, INT32_MAX);
             EXPECT_EQ(c.launcher.window_h, INT32_MIN);
             EXPECT_EQ(c.launcher.window_x, -1);  // low 32 bits of 2^64-1
             EXPECT_EQ(c.launcher.window_y, 0);
             // -2147483648 is exactly INT32_MIN and is kept, while 2147483648, one past INT32_MAX,
             // wraps.
             EXPECT_EQ(c.enhancements.fixed_seed, INT32_MIN);
             EXPECT_EQ(c.enhancements.start_level, 1);  // wraps to INT32_MIN, then clamped
         }},
        {"numbers into float fields",
         R"({"version": 2, "audio": {"master": 0.5, "music": true, "sfx": 2},
             "input": {"wheel_pinch_step": 1e300, "gamepad": {"rumble": -1e300, "deadzone_inner": 1e-50}}})",
         true, "", {}, Raw::Text,
         [](const ov::Config& c) {
             // Float fields take true as 1 and keep 2 for a volume (no clamp to 0..1). 1e300 and
             // -1e300 saturate at FLT_MAX and -FLT_MAX, and 1e-50, below the smallest float,
             // becomes 0.
             EXPECT_EQ(c.audio.master, 0.5f);
             EXPECT_EQ(c.audio.music, 1.0f);
             EXPECT_EQ(c.audio.sfx, 2.0f);
             EXPECT_EQ(c.input.wheel_pinch_step, FLT_MAX);
             EXPECT_EQ(c.input.gamepad.rumble, -FLT_MAX);
             EXPECT_EQ(c.input.gamepad.deadzone_inner, 0.0f);
         }},
        {"values of the wrong type keep the field",
         R"({"version": 2, "display": {"vsync": 1, "mode": 3, "msaa": "8", "monitor": null},
             "audio": {"master": "1", "device": ["x"]}, "game": {"dump_verified": {}},
             "input": {"mouse_as_touch": "yes", "gamepad": {"enabled": null}}})",
         true, "", {bad("dump_verified"), bad("mode"), bad("monitor"), bad("msaa"), bad("vsync"), bad("master"),
                    bad("device"), bad("mouse_as_touch"), bad("enabled")},
         Raw::Text, allDefaults},
        // A save puts an object in place of each: what they held is not taken, as with a value.
        {"sections that are not objects are bad values",
         R"({"version": 2, "display": 5, "audio": [1], "input": {"gamepad": "x", "keyboard": 1}, "game": null})",
         true, "", {bad("game"), bad("display"), bad("audio"), bad("gamepad"), bad("keyboard")}, Raw::Text,
         allDefaults},
        {"a section given as text", R"({"version": 2, "audio": "quiet please", "extras": true})", true, "",
         {bad("audio"), bad("extras")}, Raw::Text, allDefaults},
        {"every field read from its section",
         R"({"version": 2,
             "game": {"dump_source": "/c/O.ipa", "dump_version": "1.0", "dump_verified": true, "assets_dir": "/a",
                      "override_dir": "/o", "orientation": "landscape_flipped", "pause_in_background": false,
                      "web_button": "original"},
             "display": {"mode": "exclusive", "monitor": "M", "window_scale": 3, "custom_width": 800,
                         "custom_height": 600, "fullscreen_resolution": "1920x1080@60", "render": "original",
                         "render_scale": 2, "msaa": 8, "filter": "nearest", "integer_scaling": true,
                         "borders": "stars", "vsync": false, "show_fps": true},
             "audio": {"master": 0.1, "music": 0.2, "sfx": 0.3, "device": "D", "mute_in_background": false},
             "input": {"mouse_as_touch": false, "wheel_pinch_step": 5,
                       "gamepad": {"enabled": false, "guid": "G", "glyphs": "xbox", "spin": "off",
                                   "spin_sensitivity": 2, "pointer_speed": 3, "deadzone_inner": 0.1,
                                   "deadzone_outer": 0.8, "curve": "quadratic", "invert_x": true,
                                   "invert_y": true, "motion_tilt": true, "motion_sensitivity": 4,
                                   "rumble": 0.5}},
             "enhancements": {"preset": "custom", "reduce_flashing": true, "high_contrast_meteors": true,
                              "infinite_life": true, "start_level": 4, "slow_motion": true,
                              "fix_button_hitbox": true, "fix_star_twinkle": true, "dev_options": true,
                              "show_touches": true, "fixed_seed": 42, "photosensitivity_notice_shown": true},
             "launcher": {"on_play": "stay", "music": true, "text_scale": 2, "static_background": true,
                          "shortcut_target": "game", "window_w": 1000, "window_h": 700, "window_x": 5,
                          "window_y": 6},
             "extras": {"update_check": true, "update_feed": "F", "touchhle_path": "T"}})",
         true, "", {}, Raw::Text,
         [](const ov::Config& c) {
             // A second object is filled from the same values and rendered. Equal texts show that
             // each key was read from its own section into its own field.
             ov::Config e;
             e.game = {"/c/O.ipa", "1.0", true, "/a", "/o", "landscape_flipped", false, "original"};
             // Positional, in declaration order: mode, monitor, window_scale, custom_width,
             // custom_height, fullscreen_resolution, render, render_scale, msaa, filter,
             // integer_scaling, borders, vsync, show_fps.
             e.display = {"exclusive", "M", 3, 800, 600, "1920x1080@60", "original", 2, 8, "nearest",
                          true, "stars", false, true};
             e.audio = {0.1f, 0.2f, 0.3f, "D", false};
             e.input.mouse_as_touch = false;
             e.input.wheel_pinch_step = 5;
             auto& g = e.input.gamepad;
             g.enabled = false;
             g.guid = "G";
             g.glyphs = "xbox";
             g.spin = "off";
             g.spin_sensitivity = 2;
             g.pointer_speed = 3;
             g.deadzone_inner = 0.1f;
             g.deadzone_outer = 0.8f;
             g.curve = "quadratic";
             g.invert_x = g.invert_y = g.motion_tilt = true;
             g.motion_sensitivity = 4;
             g.rumble = 0.5f;
             e.enhancements = {"custom", true, true, true, 4, true, true, true, true, true, 42, true};
             // Positional: on_play, music, text_scale, static_background, shortcut_target, then
             // window_w, window_h, window_x, window_y.
             e.launcher = {"stay", true, 2, true, "game", 1000, 700, 5, 6};
             e.extras = {true, "F", "T"};
             EXPECT_EQ(fieldsOf(c), fieldsOf(e));
         }},
        {"bindings and keys merge string members over the defaults",
         R"({"version": 2, "input": {"gamepad": {"bindings": {"touch": "b", "pause": 5, "extra": "x",
             "zoom_in": null}}, "keyboard": {"keys": {"pause": "P", "touch": ""}}}})",
         true, "", {bad("pause")}, Raw::Text,  // one line names the first entry of another type
         [](const ov::Config& c) {
             // String members are merged over the default map: touch is replaced and extra is
             // added, while "pause": 5 and "zoom_in": null are refused and their defaults stay.
             // The null zoom_in gets no log line of its own.
             ov::BindingMap b = ov::GamepadCfg::defaultBindings();
             b["touch"] = "b";
             b["extra"] = "x";
             EXPECT_EQ(c.input.gamepad.bindings, b);
             ov::BindingMap k = ov::KeyboardCfg::defaultKeys();
             k["pause"] = "P";
             // An empty string is still a string, so it is taken and clears touch instead of
             // falling back to Space.
             k["touch"] = "";
             EXPECT_EQ(c.input.keyboard.keys, k);
         }},
        {"bindings that are not an object", R"({"version": 2, "input": {"gamepad": {"bindings": ["a"]},
             "keyboard": {"keys": "Space"}}})",
         true, "", {bad("bindings"), bad("keys")}, Raw::Text, allDefaults},
        {"a list where one key is expected",
         R"({"version": 2, "input": {"keyboard": {"keys": {"touch": ["space", "return"], "pause": "P"}}}})", true,
         "", {bad("touch")}, Raw::Text, [](const ov::Config& c) {
             // A list in place of one key is refused like any other non-string and logged under
             // its action name; pause beside it is still taken, and touch keeps Space.
             ov::BindingMap k = ov::KeyboardCfg::defaultKeys();
             k["pause"] = "P";
             EXPECT_EQ(c.input.keyboard.keys, k);
         }},
        {"keys are matched exactly", R"({"version": 2, "display": {"MSAA": 0, "msaa ": 0, "Mode": "exclusive"}})",
         true, "", {}, Raw::Text, allDefaults},
        {"unicode escapes and non-ASCII text",
         R"({"version": 2, "game": {"dump_source": "C:\\Users\\J\u00f6rg\\Orvanta.ipa"}, "display": {"monitor": "Écran"}})",
         true, "", {}, Raw::Text,
         [](const ov::Config& c) {
             EXPECT_EQ(c.game.dump_source, "C:\\Users\\J\xc3\xb6rg\\Orvanta.ipa");
             EXPECT_EQ(c.display.monitor, "\xc3\x89" "cran");
         }},
    };
}

// Only the first "%PATH%" is replaced, and 6 is its length; no expected line holds it more than
// once.
std::string withPath(const std::string& line, const std::string& path) {
    std::string out = line;
    auto at = out.find("%PATH%");
    if (at != std::string::npos) out.replace(at, 6, path);
    return out;
}

TEST(ConfigRead, FileTextsGiveTheirFieldsErrorsAndLogLines) {
    ovtest::TempDir tmp;
    const std::string file = tmp / "config.json";
    // The same file is rewritten for each case, and each case loads into a fresh default object.
    for (const LoadCase& k : loadCases()) {
        SCOPED_TRACE(k.name);
        ovtest::writeText(file, k.text);
        ov::Config c;
        // The sentinel shows whether a successful load left the error word alone; only failures
        // must set it.
        std::string error = "untouched";
        // A new capture for each case, so each case sees only its own log lines.
        ovtest::LogCapture log;
        const bool ok = c.load(file, &error);
        EXPECT_EQ(ok, k.ok);
        EXPECT_EQ(error, k.ok ? "untouched" : k.error);
        Lines expected;
        for (const auto& l : k.logs) expected.push_back(withPath(l, file));
        EXPECT_EQ(log.lines(), expected);
        // What was not taken is gone after the next save: the file is marked to be kept first.
        const bool badValue = std::any_of(expected.begin(), expected.end(),
                                          [](const std::string& l) { return l.find("bad value") != l.npos; });
        if (badValue) {
            EXPECT_TRUE(c.keepCopyOnSave);
        }
        // Every load ends at version 2. "{}" and files with neither version nor display are read
        // as version 1 and migrated. A version above 2, or version 1 with a display member, is
        // read as 2. A version that is not a number is logged, and the presence of display
        // decides.
        EXPECT_EQ(c.version, 2);
        switch (k.raw) {
            case Raw::Empty: EXPECT_EQ(c.rawJson, ""); break;
            case Raw::Braces: EXPECT_EQ(c.rawJson, "{}"); break;
            case Raw::Text: EXPECT_EQ(c.rawJson, k.text); break;
        }
        // Rows without a check rely on the other expectations alone.
        if (k.check) k.check(c);
    }
}

// A load writes over the object it is called on: what the file does not name
// keeps its current value, and a failed load changes no field.
TEST(ConfigRead, LoadDoesNotRestoreDefaultsFirst) {
    ovtest::TempDir tmp;
    const std::string file = tmp / "config.json";
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"{\"version\": 2, \"display\": {\"msaa\": 8}}", true},
        {"{\"windowScale\": 3}", true},
        {"not json", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        ovtest::writeText(file, k.text);
        ov::Config c;
        c.game.orientation = "portrait";
        c.input.keyboard.keys["pause"] = "P";
        // The erased binding stays erased even after a successful load: a load merges onto the
        // current maps instead of starting from the defaults, and the version-1 row shows that
        // migration does the same.
        c.input.gamepad.bindings.erase("touch");
        // 5 is no real version: a successful load replaces it with 2, and a failed one leaves it.
        c.version = 5;
        EXPECT_EQ(c.load(file, nullptr), k.ok);
        EXPECT_EQ(c.game.orientation, "portrait");
        EXPECT_EQ(c.input.keyboard.keys["pause"], "P");
        EXPECT_EQ(c.input.gamepad.bindings.count("touch"), 0u);
        EXPECT_EQ(c.version, k.ok ? 2 : 5);
    }
}

// Only an absent file is "missing" (the game then writes the defaults); a
// file that is there but cannot be read must never be taken for missing, or
// the user's settings would be overwritten after a passing read error.
TEST(ConfigRead, MissingAndUnreadableFilesDiffer) {
    ovtest::TempDir tmp;
    const std::string absent = tmp / "nothing.json";
    const std::string unreadable = tmp / "config.json";
    // A folder at the file's path exists but cannot be read as a file, so it must count as
    // "invalid" and be logged.
    ASSERT_TRUE(ov::makeDirs(unreadable));  // a folder where the file is expected
    // A path whose parent folders do not exist counts as absent, like a missing file, and writes
    // no log line.
    const std::string noParent = tmp / "no/such/folder/config.json";

    const struct {
        std::string path;
        const char* error;
        Lines logs;
    } cases[] = {
        {absent, "missing", {}},
        {noParent, "missing", {}},
        {unreadable, "invalid", {"config: cannot read " + unreadable + ", using defaults"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path);
        ov::Config c;
        // The kept text and the non-default msaa show that neither a missing nor an unreadable
        // file changes the object.
        c.rawJson = "{\"kept\": 1}";
        c.display.msaa = 16;
        std::string error;
        ovtest::LogCapture log;
        EXPECT_FALSE(c.load(k.path, &error));
        EXPECT_EQ(error, k.error);
        EXPECT_EQ(log.lines(), k.logs);
        EXPECT_EQ(c.rawJson, "{\"kept\": 1}");
        EXPECT_EQ(c.display.msaa, 16);
        // The same load without an error word still fails the same way.
        EXPECT_FALSE(c.load(k.path, nullptr));  // a null error pointer is fine
    }
    // The load leaves the folder in place.
    EXPECT_TRUE(ov::dirExists(unreadable));
}

// A settings file is kilobytes; anything far larger is refused after reading
// at most the limit, like a text that is not a settings file, so a damaged
// file cannot exhaust memory.
TEST(ConfigRead, OversizedFilesAreRefusedBeforeTheyAreReadWhole) {
    ovtest::TempDir tmp;
    const size_t limit = ov::config_json::kMaxTextBytes;
    const std::string body = "{\"version\": 2, \"display\": {\"msaa\": 8}}";
    // Trailing spaces are valid JSON, so padding the body to exactly the limit keeps the text
    // loadable while its size sits on the boundary.
    const std::string atLimit = body + std::string(limit - body.size(), ' ');
    const struct {
        const char* name;
        std::string text;
        bool ok;
    } cases[] = {
        {"exactly the limit", atLimit, true},
        {"one byte more", atLimit + " ", false},
        {"far beyond", body + std::string(3 * limit, ' '), false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string file = tmp / "config.json";
        ovtest::writeText(file, k.text);
        ov::Config c;
        c.rawJson = "{\"kept\": 1}";
        c.display.msaa = 16;
        std::string error = "untouched";
        ovtest::LogCapture log;
        // The file at the limit loads normally; one byte more is refused, even though that extra
        // byte is only a space.
        EXPECT_EQ(c.load(file, &error), k.ok);
        if (k.ok) {
            EXPECT_EQ(error, "untouched");
            EXPECT_EQ(c.display.msaa, 8);
            // The whole text, padding included, is kept as rawJson, so its size equals the limit.
            EXPECT_EQ(c.rawJson.size(), limit);
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_EQ(error, "invalid");
            EXPECT_EQ(c.display.msaa, 16);
            // Unlike a missing or unreadable file, which leaves rawJson alone, a file over the
            // limit empties it, while msaa keeps its value.
            EXPECT_EQ(c.rawJson, "");
            EXPECT_EQ(log.lines(), Lines{"config: " + file + " is too large, using defaults"});
        }
    }
}

TEST(ConfigRead, EmptyPathReadsTheDataFolder) {
    ovtest::TempDir tmp;
    cfgtest::DataDirAt data(tmp.path());
    ov::Config c;
    std::string error;
    // With an empty path the load looks for config.json in the folder DataDirAt sets; while it is
    // absent the error word is "missing".
    EXPECT_FALSE(c.load("", &error));
    EXPECT_EQ(error, "missing");
    EXPECT_FALSE(ov::fileExists(tmp / "config.json"));  // a load never creates the file

    ovtest::writeText(tmp / "config.json", "{\"version\": 2, \"audio\": {\"device\": \"Speakers\"}}");
    // Once the file exists, the same object loads from the same empty path.
    EXPECT_TRUE(c.load("", &error));
    EXPECT_EQ(c.audio.device, "Speakers");
}

// The typed-read rule on its own, including the silent cases.
TEST(ConfigRead, TypedReadRule) {
    using ov::config_json::Json;
    using ov::config_json::rd;
    // One section holding a value of each JSON kind that rd may meet.
    const Json sec = Json::parse(R"({"b": true, "i": -7, "f": 0.5, "s": "x", "n": null})");
    const Json notObject = Json::array({1});
    bool b = false;
    int32_t i = 3;
    float f = 2.0f;
    std::string s = "y";
    {
        ovtest::LogCapture log;
        // rd on a section that is not an object, or for an absent key, changes nothing and logs
        // nothing; only a present value of the wrong type is worth a line.
        rd(notObject, "b", b);
        rd(sec, "absent", i);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_FALSE(b);
        EXPECT_EQ(i, 3);
    }
    {
        ovtest::LogCapture log;
        rd(sec, "b", f);  // true into a float: 1
        rd(sec, "f", i);  // 0.5 into an int: 0
        rd(sec, "i", b);  // a number into a bool: refused
        rd(sec, "b", s);  // a bool into a string: refused
        rd(sec, "n", f);  // null: refused
        EXPECT_EQ(f, 1.0f);
        EXPECT_EQ(i, 0);
        EXPECT_FALSE(b);
        EXPECT_EQ(s, "y");
        // One line per refusal, named by key and in call order; the two accepted conversions log
        // nothing.
        EXPECT_EQ(log.lines(), (Lines{bad("i"), bad("b"), bad("n")}));
    }
}

}  // namespace
