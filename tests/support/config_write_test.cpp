// Saving config.json: the exact text, members the program does not know,
// strings that are not valid UTF-8, byte-stable round trips and failed saves.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "config_testing.h"
#include "log_capture.h"
#include "support/atomic_file.h"
#include "support/config.h"
#include "support/config_json.h"
#include "support/fileio.h"
#include "support/kept_copies.h"
#include "testkit.h"

namespace {

using Lines = std::vector<std::string>;

// A default object written from nothing: every key, sorted by byte value,
// floats in the shortest text that reads back as the same float.
const char* const kDefaultText = R"({
  "audio": {
    "device": "default",
    "master": 1.0,
    "music": 1.0,
    "mute_in_background": true,
    "sfx": 1.0
  },
  "display": {
    "borders": "black",
    "custom_height": 0,
    "custom_width": 0,
    "filter": "linear",
    "fullscreen_resolution": "desktop",
    "integer_scaling": false,
    "mode": "windowed",
    "monitor": "",
    "msaa": 4,
    "render": "hd",
    "render_scale": 0,
    "show_fps": false,
    "vsync": true,
    "window_scale": 2
  },
  "enhancements": {
    "dev_options": false,
    "fix_button_hitbox": false,
    "fix_star_twinkle": false,
    "fixed_seed": 0,
    "high_contrast_meteors": false,
    "infinite_life": false,
    "photosensitivity_notice_shown": false,
    "preset": "original",
    "reduce_flashing": false,
    "show_touches": false,
    "slow_motion": false,
    "start_level": 1
  },
  "extras": {
    "touchhle_path": "",
    "update_check": false,
    "update_feed": ""
  },
  "game": {
    "assets_dir": "",
    "dump_source": "",
    "dump_verified": false,
    "dump_version": "",
    "orientation": "landscape",
    "override_dir": "",
    "pause_in_background": true,
    "web_button": "archive"
  },
  "input": {
    "gamepad": {
      "bindings": {
        "pause": "start",
        "tilt_left": "leftshoulder",
        "tilt_right": "rightshoulder",
        "touch": "a",
        "zoom_in": "righttrigger",
        "zoom_out": "lefttrigger"
      },
      "curve": "linear",
      "deadzone_inner": 0.15,
      "deadzone_outer": 0.95,
      "enabled": true,
      "glyphs": "auto",
      "guid": "auto",
      "invert_x": false,
      "invert_y": false,
      "motion_sensitivity": 1.0,
      "motion_tilt": false,
      "pointer_speed": 1.0,
      "rumble": 0.0,
      "spin": "right_stick",
      "spin_sensitivity": 1.0
    },
    "keyboard": {
      "keys": {
        "spin_down": "Down",
        "spin_left": "Left",
        "spin_right": "Right",
        "spin_up": "Up",
        "tilt_left": "Q",
        "tilt_right": "E",
        "touch": "Space",
        "zoom_in": "=",
        "zoom_out": "-"
      }
    },
    "mouse_as_touch": true,
    "wheel_pinch_step": 30.0
  },
  "launcher": {
    "music": false,
    "on_play": "minimize",
    "shortcut_target": "launcher",
    "static_background": false,
    "text_scale": 1,
    "window_h": 640,
    "window_w": 960,
    "window_x": -1,
    "window_y": -1
  },
  "version": 2
})";

using ov::config_json::Json;

Json parsed(const std::string& text) { return ov::config_json::parseText(text); }

// Every start text gives the same output: an empty one, "{}", a JSON value that is not an object
// ("[1]") and text that is not JSON at all. Each is replaced by the full set of defaults, the save
// writes no log line and leaves no ".tmp" file beside the target.
TEST(ConfigWrite, DefaultsFromNothingGiveTheExactText) {
    ovtest::TempDir tmp;
    const std::string file = tmp / "config.json";
    // Both "no text yet" and the "{}" left by a migration start from an empty object.
    for (const char* base : {"", "{}", "[1]", "garbage"}) {
        SCOPED_TRACE(base);
        ov::Config c;
        c.rawJson = base;
        // The capture starts just before the save, so only lines that the save itself writes are
        // checked.
        ovtest::LogCapture log;
        ASSERT_TRUE(c.save(file));
        EXPECT_EQ(ovtest::readText(file), kDefaultText);
        EXPECT_EQ(c.rawJson, kDefaultText);
        EXPECT_TRUE(log.lines().empty());
        // The save writes "<target>.tmp" first and then replaces the target with it, so a leftover
        // ".tmp" would mean that second step did not finish.
        EXPECT_FALSE(ov::fileExists(file + ".tmp"));
    }
}

TEST(ConfigWrite, NumbersAndStringsAreWrittenExactly) {
    const struct {
        void (*set)(ov::Config&);
        const char* member;    // the member's key as written
        const char* expected;  // its value as written
    } cases[] = {
        {[](ov::Config& c) { c.audio.master = 0.5f; }, "\"master\": ", "0.5"},
        {[](ov::Config& c) { c.audio.music = 0.8f; }, "\"music\": ", "0.8"},
        {[](ov::Config& c) { c.audio.music = 0.1f; }, "\"music\": ", "0.1"},
        {[](ov::Config& c) { c.audio.sfx = 1e-3f; }, "\"sfx\": ", "0.001"},
        {[](ov::Config& c) { c.audio.sfx = 1.0f / 3; }, "\"sfx\": ", "0.33333334"},
        {[](ov::Config& c) { c.input.wheel_pinch_step = 100.0f; }, "\"wheel_pinch_step\": ", "100.0"},
        {[](ov::Config& c) { c.input.gamepad.rumble = -2.0f; }, "\"rumble\": ", "-2.0"},
        {[](ov::Config& c) { c.input.gamepad.pointer_speed = FLT_MAX; }, "\"pointer_speed\": ",
         "3.4028235e+38"},
        {[](ov::Config& c) { c.enhancements.fixed_seed = INT32_MIN; }, "\"fixed_seed\": ", "-2147483648"},
        {[](ov::Config& c) { c.game.dump_source = "C:\\Users\\J\xc3\xb6rg\\O.ipa"; }, "\"dump_source\": ",
         "\"C:\\\\Users\\\\J\xc3\xb6rg\\\\O.ipa\""},
        {[](ov::Config& c) { c.display.monitor = "a\"b\n\t\x01"; }, "\"monitor\": ", "\"a\\\"b\\n\\t\\u0001\""},
        {[](ov::Config& c) { c.extras.update_feed = "\xf0\x9f\x8e\xae"; }, "\"update_feed\": ",
         "\"\xf0\x9f\x8e\xae\""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.expected);
        ov::Config c;
        k.set(c);
        // Only the rendered text is searched, so a value counts only if it appears right after its
        // own key.
        const std::string text = ov::config_json::renderText(c);
        const std::string needle = std::string(k.member) + k.expected;
        const auto at = text.find(needle);
        ASSERT_NE(at, std::string::npos) << text;
        // The character after the match must end the member. Otherwise "0.1" would also be found
        // inside a longer number such as "0.15". A character always follows, because the rendered
        // text ends with '}'.
        const char after = text[at + needle.size()];
        EXPECT_TRUE(after == ',' || after == '\n') << text;
    }
}

// Every float field reads back as the very float that was saved, whatever its
// value: the short text loses nothing.
TEST(ConfigWrite, FloatsReadBackBitForBit) {
    // The values cover floats whose short text needs many digits, the extremes FLT_MAX and
    // -FLT_MAX, a subnormal, the smallest normal float and negative zero next to zero.
    const float values[] = {0.8f,     0.15f,    0.95f,    0.1f,    1e-3f,       1.0f / 3,   2.0f / 3,
                            123456.79f, 16777216.0f, 1e-45f, 1.17549435e-38f, FLT_MAX, -FLT_MAX, -0.0f,
                            0.0f,     30.0f,    -2.5f,    7e-10f,  9.99999944e-11f};
    // Captureless lambdas turn into plain function pointers. Each returns the address of one float
    // field in a given Config, so the same list can read both the saved object and the loaded one.
    float* (*const fields[])(ov::Config&) = {
        [](ov::Config& c) { return &c.audio.master; },
        [](ov::Config& c) { return &c.audio.music; },
        [](ov::Config& c) { return &c.input.wheel_pinch_step; },
        [](ov::Config& c) { return &c.input.gamepad.deadzone_inner; },
        [](ov::Config& c) { return &c.input.gamepad.rumble; },
    };
    ovtest::TempDir tmp;
    const std::string file = tmp / "config.json";
    for (const float v : values) {
        SCOPED_TRACE(v);
        ov::Config c;
        // Every field gets the same value, so one save checks the format in several sections at
        // once.
        for (auto field : fields) *field(c) = v;
        ASSERT_TRUE(c.save(file));
        ov::Config back;
        ASSERT_TRUE(back.load(file));
        for (auto field : fields) {
            // The bit patterns are compared rather than the floats. With ==, -0.0f and 0.0f would
            // count as equal, and a lost sign would go unseen. The 4 is the size of a float.
            uint32_t want, got;
            std::memcpy(&want, field(c), 4);
            std::memcpy(&got, field(back), 4);
            EXPECT_EQ(got, want) << ovtest::readText(file);
        }
    }
}

// Members the program does not know survive a save, at the top level and
// inside sections; "bindings" and "keys" are rebuilt from the maps; a
// section that is not an object is replaced by one.
TEST(ConfigWrite, UnknownMembersSurviveAndMapsAreRebuilt) {
    // The input mixes four kinds of member: unknown ones ("zz", "x", "display.x", "gamepad.extra",
    // "keyboard.layout", "launcher.note"), a known one with a custom value ("msaa": 8), a section
    // of the wrong type ("audio": "loud") and a key map holding a non-string value ("pause": 5).
    ovtest::TempDir tmp;
    const std::string file = tmp / "config.json";
    ovtest::writeText(file, R"({"zz": {"b": 1, "a": [true, null, {"y": 2, "x": 1.5}]}, "x": 5, "version": 2,
        "display": {"x": 5, "msaa": 8}, "audio": "loud",
        "input": {"gamepad": {"bindings": {"touch": "b", "pause": 5}, "extra": "kept"},
                  "keyboard": {"keys": {"pause": "P"}, "layout": "azerty"}},
        "launcher": {"note": "\u00e9t\u00e9"}})");
    ov::Config c;
    ASSERT_TRUE(c.load(file));
    ASSERT_TRUE(c.save(file));
    const std::string text = ovtest::readText(file);
    const Json j = parsed(text);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["x"], 5);
    // Json equality ignores member order, so this checks only content. The search on the text
    // further down checks order and indentation.
    EXPECT_EQ(j["zz"], Json::parse(R"({"a": [true, null, {"x": 1.5, "y": 2}], "b": 1})"));
    EXPECT_EQ(j["display"]["x"], 5);
    EXPECT_EQ(j["display"]["msaa"], 8);
    // "loud" is dropped, and audio comes back as a full object of defaults.
    EXPECT_TRUE(j["audio"].is_object());
    EXPECT_EQ(j["audio"]["device"], "default");
    EXPECT_EQ(j["input"]["gamepad"]["extra"], "kept");
    EXPECT_EQ(j["input"]["keyboard"]["layout"], "azerty");
    EXPECT_EQ(j["launcher"]["note"], "\xc3\xa9t\xc3\xa9");
    // Bindings take the file's string ("touch": "b") and go back to the default for the entry
    // whose value is not a string ("pause": 5 becomes "start").
    EXPECT_EQ(j["input"]["gamepad"]["bindings"],
              Json::parse(R"({"pause": "start", "tilt_left": "leftshoulder", "tilt_right": "rightshoulder",
                              "touch": "b", "zoom_in": "righttrigger", "zoom_out": "lefttrigger"})"));
    // The keys map also keeps an entry that has no default ("pause": "P").
    EXPECT_EQ(j["input"]["keyboard"]["keys"]["pause"], "P");
    // Unknown objects come out sorted and indented like the rest.
    EXPECT_NE(text.find("  \"zz\": {\n    \"a\": [\n      true,\n      null,\n      {\n        \"x\": 1.5,\n"
                        "        \"y\": 2\n      }\n    ],\n    \"b\": 1\n  }\n}"),
              std::string::npos)
        << text;
    // Unknown top-level members are sorted in with the known keys, not appended. By byte order,
    // "version" < "x" < "zz", so they follow the last known key.
    EXPECT_NE(text.find("\"version\": 2,\n  \"x\": 5,\n  \"zz\""), std::string::npos);
}

// The old flat keys are mapped onto current fields on load: "windowMode": "fullscreen" becomes
// display.mode "borderless", "gamepad" sets gamepad.enabled, and "assetsDir" sets game.assets_dir.
// Unlike unknown members of a current file, an old key with no mapping ("language") is dropped.
// The nested "game" section is not read either, so orientation stays at its default in the
// expected output.
TEST(ConfigWrite, MigratedFileIsRewrittenWithKnownKeysOnly) {
    ovtest::TempDir tmp;
    const std::string file = tmp / "config.json";
    ovtest::writeText(file, R"({"windowMode": "fullscreen", "gamepad": false, "assetsDir": "/a", "language": "fr",
        "game": {"orientation": "portrait"}})");
    ov::Config c;
    ASSERT_TRUE(c.load(file));
    ASSERT_TRUE(c.save(file));
    const Json j = parsed(ovtest::readText(file));
    ov::Config expected;
    expected.display.mode = "borderless";
    expected.input.gamepad.enabled = false;
    expected.game.assets_dir = "/a";
    EXPECT_EQ(j, parsed(ov::config_json::renderText(expected)));
    EXPECT_FALSE(j.contains("language"));
    EXPECT_FALSE(j.contains("windowMode"));
}

// Strings from outside need not be valid UTF-8 (an Info.plist's version, a
// path from the system). A save must write them, never abort the program.
TEST(ConfigWrite, InvalidUtf8IsReplacedNotFatal) {
    // Each case stores a malformed UTF-8 string. The save must succeed, and so must the load, with
    // no error. Every bad part then reads back as U+FFFD (EF BF BD). A stray 0xFF gives one; a
    // two-byte lead cut off at the end gives one. The overlong pair C0 AF gives two, one per byte.
    // The encoded surrogate ED A0 80 gives three. Replacement also applies to map keys.
    ovtest::TempDir tmp;
    const std::string file = tmp / "config.json";
    const std::string fffd = "\xef\xbf\xbd";
    const struct {
        void (*set)(ov::Config&);
        std::string (*get)(const ov::Config&);
        std::string expected;
    } cases[] = {
        {[](ov::Config& c) { c.game.dump_version = "1.0\xff"; },
         [](const ov::Config& c) { return c.game.dump_version; }, "1.0" + fffd},
        {[](ov::Config& c) { c.game.dump_source = "C:\\J\xc3"; },  // cut inside a sequence
         [](const ov::Config& c) { return c.game.dump_source; }, "C:\\J" + fffd},
        {[](ov::Config& c) { c.display.monitor = "\xc0\xaf" "x"; },  // overlong '/'
         [](const ov::Config& c) { return c.display.monitor; }, fffd + fffd + "x"},
        {[](ov::Config& c) { c.input.gamepad.bindings["t\xe9"] = "a\xed\xa0\x80"; },  // key and a surrogate
         [](const ov::Config& c) {
             // The default bindings that start with "t" are skipped, so only the key inserted by
             // the case is returned. "rfind(…, 0) == 0" is a starts-with test.
             for (const auto& [k, v] : c.input.gamepad.bindings)
                 if (k.rfind("t", 0) == 0 && k != "tilt_left" && k != "tilt_right" && k != "touch") return k + "=" + v;
             return std::string("absent");
         },
         "t" + fffd + "=a" + fffd + fffd + fffd},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.expected);
        ov::Config c;
        k.set(c);
        ASSERT_TRUE(c.save(file));
        const std::string first = ovtest::readText(file);
        ov::Config back;
        std::string error;
        // The error text from the load is printed only if the load fails.
        ASSERT_TRUE(back.load(file, &error)) << error;
        EXPECT_EQ(k.get(back), k.expected);
        ASSERT_TRUE(back.save(file));
        // The second save must match the first byte for byte: once the replacements are made, the
        // text has nothing more to change.
        EXPECT_EQ(ovtest::readText(file), first);
    }
}

// load + save + load + save gives the same bytes twice over, whatever the
// first file looked like.
TEST(ConfigWrite, RoundTripsAreByteStable) {
    const std::string inputs[] = {
        "",  // no file yet: the defaults
        "{}",
        R"({"windowMode": "borderless", "masterVolume": 0.3, "junk": [1, 2]})",
        R"({ "version" : 2 , "display":{"msaa":8,"x":1e2,"y":-0.0,"z":12345678901234567890123},
            "audio": {"master": 0.3333333333333333, "music": 1e-45, "sfx": 3.4e38},
            "input": {"wheel_pinch_step": 0.1, "gamepad": {"bindings": {"b\u00e9": "\ud83c\udfae", "x": 1}}},
            "launcher": {"window_x": 4294967296}, "unknown": {"\u0000k": "\u001f", "b": [[], {}]}})",
        "{\"version\": 2, \"game\": {\"dump_version\": \"v\\u00ff\", \"dump_source\": \"\\\\\\\\server\\\\share\"}}",
    };
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        ovtest::TempDir tmp;
        const std::string file = tmp / "config.json";
        // An empty input writes no file, so the load starts from the defaults.
        if (!input.empty()) ovtest::writeText(file, input);
        ov::Config a;
        // The load result is ignored, because some inputs cannot be read in full, and the first
        // save must still settle on stable text.
        a.load(file);
        // For the case with no file, a byte that is not valid UTF-8 is added, so replacement is
        // part of the cycle as well.
        if (input.empty()) a.game.dump_version = "bad\xfe";
        ASSERT_TRUE(a.save(file));
        const std::string first = ovtest::readText(file);
        ov::Config b;
        ASSERT_TRUE(b.load(file));
        ASSERT_TRUE(b.save(file));
        EXPECT_EQ(ovtest::readText(file), first);
        // rawJson must equal the file text after a save with no change.
        ASSERT_TRUE(b.save(file));  // saving twice without a change
        EXPECT_EQ(ovtest::readText(file), first);
        EXPECT_EQ(b.rawJson, first);
        // No trailing newline follows the closing brace; kDefaultText ends the same way.
        EXPECT_EQ(first.back(), '}');
    }
}

// Save writes the current format version, here 2, whatever the version field holds, and it clamps
// no value. Of the object, only rawJson changes; version, window_scale and text_scale keep the
// values set here.
TEST(ConfigWrite, SaveChangesNoFieldButRawJson) {
    ov::Config c;
    c.version = 9;
    c.display.window_scale = 0;  // no clamp on save
    c.launcher.text_scale = 7;
    ovtest::TempDir tmp;
    ASSERT_TRUE(c.save(tmp / "config.json"));
    EXPECT_EQ(c.version, 9);
    EXPECT_EQ(c.display.window_scale, 0);
    EXPECT_EQ(c.launcher.text_scale, 7);
    const Json j = parsed(c.rawJson);
    EXPECT_EQ(j["version"], 2);
    EXPECT_EQ(j["display"]["window_scale"], 0);
    EXPECT_EQ(j["launcher"]["text_scale"], 7);
}

// An empty path makes the save resolve the data folder. DataDirAt points that folder at the
// temporary folder until the end of the test.
TEST(ConfigWrite, EmptyPathWritesTheDataFolder) {
    ovtest::TempDir tmp;
    cfgtest::DataDirAt data(tmp.path());
    ov::Config c;
    ASSERT_TRUE(c.save(""));
    EXPECT_EQ(ovtest::readText(tmp / "config.json"), kDefaultText);
}

// This replace hook reports failure without touching either file, so the target keeps its old
// text.
bool refuseReplace(const std::string&, const std::string&) { return false; }

// A failed save leaves the target as it was (never written in place) and
// rawJson with its old text.
TEST(ConfigWrite, FailedSavesLeaveTheTargetAndRawJson) {
    ovtest::TempDir tmp;
    const std::string old = "{\"version\": 2, \"display\": {\"msaa\": 8}}";

    // "arrange" makes one step of the save fail, and "restore" undoes any hook it installed. The
    // first case creates a folder at the ".tmp" path, so the temporary file cannot be opened. The
    // second lets the temporary file be written but refuses the replace.
    struct Case {
        const char* name;
        void (*arrange)(const std::string& file);
        void (*restore)();
        std::string log;  // "%F" stands for the target
    } const cases[] = {
        {"temporary file cannot be opened", [](const std::string& f) { ASSERT_TRUE(ov::makeDirs(f + ".tmp")); },
         [] {}, "config: cannot write %F.tmp"},
        {"replace refused", [](const std::string&) { ov::setReplaceFnForTests(&refuseReplace); },
         [] { ov::setReplaceFnForTests(nullptr); }, "config: could not write %F"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case gets its own folder, so the ".tmp" folder made by one case cannot affect the
        // next.
        ovtest::TempDir dir;
        const std::string target = dir / "config.json";
        ovtest::writeText(target, old);
        ov::Config c;
        ASSERT_TRUE(c.load(target));
        // A change gives the save new text to write, so an unchanged target proves that nothing
        // reached it.
        c.display.msaa = 2;
        k.arrange(target);
        ovtest::LogCapture log;
        const bool ok = c.save(target);
        // The hook is cleared straight after the save, before any check runs.
        k.restore();
        EXPECT_FALSE(ok);
        std::string line = k.log;
        // The first "%F" in the template is replaced by the target path.
        line.replace(line.find("%F"), 2, target);
        EXPECT_EQ(log.lines(), Lines{line});
        EXPECT_EQ(ovtest::readText(target), old);
        // rawJson still holds the text read by the load, not the text that failed to save.
        EXPECT_EQ(c.rawJson, old);
    }

    // A folder that does not exist: the temporary file cannot be opened.
    const std::string nowhere = tmp / "no/such/config.json";
    // A fresh Config that never loaded anything keeps an empty rawJson after the failure. The save
    // does not create the missing folders.
    ov::Config c;
    ovtest::LogCapture log;
    EXPECT_FALSE(c.save(nowhere));
    EXPECT_EQ(log.lines(), Lines{"config: cannot write " + nowhere + ".tmp"});
    EXPECT_TRUE(c.rawJson.empty());
}

}  // namespace

namespace {

// A file the program could not take in whole is kept once before a save replaces it.
TEST(ConfigWrite, AFileNotFullyReadIsKeptOnceBeforeItIsReplaced) {
    // Each case except the last gives a file that load cannot take in whole: a newer version, a
    // wrong type, a non-object section or map, a list where one key is expected, or text that is
    // not JSON. Before the save replaces such a file, it is copied to the next free
    // "config-kept-N.json" and a line names the copy. A file read whole is replaced with no copy
    // and no log line.
    struct Case {
        const char* name;
        std::string text;
        bool keep;
    } const cases[] = {
        {"newer version", R"({"version": 99, "display": {"msaa": 8}, "future": {"a": 1}})", true},
        {"value of the wrong type", R"({"version": 2, "audio": {"master": "loud"}})", true},
        {"section that is not an object", R"({"version": 2, "audio": "quiet please"})", true},
        {"inner section that is not an object", R"({"version": 2, "input": {"gamepad": [1]}})", true},
        {"a list where one key is expected",
         R"({"version": 2, "input": {"keyboard": {"keys": {"touch": ["space", "return"]}}}})", true},
        {"key map that is not an object", R"({"version": 2, "input": {"gamepad": {"bindings": "a"}}})", true},
        {"not JSON", "{ \"version\": 2, oops", true},
        {"read whole", R"({"version": 2, "display": {"msaa": 8}})", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ovtest::TempDir dir;
        const std::string file = dir / "config.json";
        ovtest::writeText(file, k.text);
        // An existing kept-1 makes the new copy take number 2, and its text must be left as it is.
        ovtest::writeText(dir / "config-kept-1.json", "an earlier copy");
        ov::Config c;
        // The load result is ignored, because most cases fail to load.
        c.load(file);
        ovtest::LogCapture log;
        ASSERT_TRUE(c.save(file));
        EXPECT_EQ(ovtest::readText(dir / "config-kept-1.json"), "an earlier copy");
        if (k.keep) {
            EXPECT_EQ(ovtest::readText(dir / "config-kept-2.json"), k.text);
            EXPECT_EQ(log.lines(), Lines{"config: " + file +
                                         " held settings this program could not read; the file was kept as " +
                                         (dir / "config-kept-2.json")});
        } else {
            EXPECT_FALSE(ov::fileExists(dir / "config-kept-2.json"));
            EXPECT_TRUE(log.lines().empty());
        }
        ASSERT_TRUE(c.save(file));  // once: the next save keeps nothing more
        EXPECT_FALSE(ov::fileExists(dir / "config-kept-3.json"));
    }
}

// However many copies earlier runs kept, a new one is made and only the newest stay.
TEST(ConfigWrite, KeptCopiesNeverRunOutAndOnlyTheNewestStay) {
    // Numbers 1 to 100 are taken, with a gap at 50 that holds a folder. The new copy gets 101, one
    // above the highest number, and does not fill the gap. Then only the five highest numbered
    // files, 97 to 101, remain. "config-kept-0101.json" and "config-kept-new.json" are not in the
    // form this program writes. They neither count toward the highest number nor get removed;
    // otherwise "0101" would push the copy to 102.
    ovtest::TempDir dir;
    const std::string file = dir / "config.json";
    const std::string text = R"({"version": 2, "audio": "quiet please"})";
    ovtest::writeText(file, text);
    auto kept = [&](int n) { return dir / ("config-kept-" + std::to_string(n) + ".json"); };
    for (int n = 1; n <= 100; ++n) {
        if (n != 50) ovtest::writeText(kept(n), "");
    }
    ASSERT_TRUE(ov::makeDirs(kept(50)));                       // a folder of that name is never removed
    ovtest::writeText(dir / "config-kept-0101.json", "mine");  // nor names this program never writes
    ovtest::writeText(dir / "config-kept-new.json", "mine");

    ov::Config c;
    ASSERT_TRUE(c.load(file));
    ovtest::LogCapture log;
    ASSERT_TRUE(c.save(file));
    EXPECT_EQ(log.lines(), Lines{"config: " + file +
                                 " held settings this program could not read; the file was kept as " + kept(101)});
    EXPECT_EQ(ovtest::readText(kept(101)), text);
    for (int n = 1; n <= 101; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ov::fileExists(kept(n)), n >= 97);
    }
    EXPECT_TRUE(ov::dirExists(kept(50)));
    EXPECT_EQ(ovtest::readText(dir / "config-kept-0101.json"), "mine");
    EXPECT_EQ(ovtest::readText(dir / "config-kept-new.json"), "mine");
}

// This keep hook fails every time, with a reason that the save must pass on.
std::string noRoom(const std::string&, const std::string&, ov::KeepBy) { return "No space left on device"; }

// When no copy can be kept, the save returns false and leaves the target unchanged. It logs the
// reason and fills the caller's refusal text with a message that tells the user what to do.
TEST(ConfigWrite, AFileThatCannotBeKeptIsNotReplacedAndTheReasonIsNamed) {
    ovtest::TempDir dir;
    const std::string file = dir / "config.json";
    const std::string text = R"({"version": 99})";
    ovtest::writeText(file, text);
    for (int n = 1; n <= 7; ++n) ovtest::writeText(dir / ("config-kept-" + std::to_string(n) + ".json"), "taken");
    ov::Config c;
    ASSERT_TRUE(c.load(file));
    ov::setKeepFnForTests(&noRoom);
    ovtest::LogCapture log;
    std::string refusal;
    // The second argument receives the refusal text meant for the user.
    const bool saved = c.save(file, &refusal);
    // The hook is cleared before the checks and before the retry below.
    ov::setKeepFnForTests(nullptr);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ovtest::readText(file), text);
    EXPECT_EQ(log.lines(), Lines{"config: " + file +
                                 " was not replaced: it holds settings this program could not read, and no copy of "
                                 "it could be kept (No space left on device)"});
    EXPECT_EQ(refusal, file + " holds settings that could not be read, and no copy of it could be kept (No space "
                              "left on device); move it elsewhere to save the settings again");
    EXPECT_TRUE(ov::fileExists(dir / "config-kept-1.json"));  // nothing is pruned for a copy not made

    // The next save tries again.
    ASSERT_TRUE(c.save(file));
    // The retry keeps the copy as number 8, one above the seven copies already present.
    EXPECT_EQ(ovtest::readText(dir / "config-kept-8.json"), text);
}

}  // namespace
