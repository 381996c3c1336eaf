// The support-information text: its fixed order, the fallbacks, the list of
// changed settings and the anonymiser applied to the whole text.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include "pages/support_info.h"
#include "support/log.h"

#include "testkit.h"

namespace {

// Sets only the four fields that every report prints. All other facts keep SupportFacts' defaults,
// and the fallbacks test relies on those defaults producing "none", "missing" and "backups 0".
ol::SupportFacts baseFacts() {
    ol::SupportFacts f;
    f.platform = "Linux";
    // The number packs major×1000000 + minor×1000 + micro, so 3002010 prints as "SDL: 3.2.10".
    f.sdlVersion = 3002010;
    f.glInfo = "llvmpipe / GL 4.5";
    // A home path in the data folder gives the anonymiser test something to replace.
    f.dataDir = "/home/alice/.local/share/OrvantaPort/";
    return f;
}

// Returns the text between the settings heading and the "Save: " line. The 22 is the heading's
// length including its newline, so only the indented entries remain.
std::string settingsPart(const std::string& text) {
    auto a = text.find("Non-default settings:\n");
    auto b = text.find("Save: ");
    return text.substr(a + 22, b - a - 22);
}

// Builds the full report with a default Config, which lists "(none)" under the settings heading. A
// refresh rate of 59.95 prints rounded as "@60". An empty display name and an empty controller
// name each fall back to "?".
TEST(SupportInfo, WholeReportWithDefaults) {
    ol::SupportFacts f = baseFacts();
    // The second display has an empty name and a false flag, and its line is just "?" with no size
    // or rate.
    f.displays = {{"DELL U2415", true, 1920, 1200, 59.95f}, {"", false}};
    f.controllers = {"Xbox Series X Controller", ""};
    f.assetsComplete = true;
    f.saveValid = true;
    f.backupCount = 3;
    ov::Config cfg;
    // The dump's version and its verified flag come from the config, not from the facts, and
    // produce "version 1.0 (verified)".
    cfg.game.dump_version = "1.0";
    cfg.game.dump_verified = true;
    const std::string expected =
        "Orvanta launcher (unofficial PC port) - support info\n"
        "Version: 0.1.0\n"
        "Platform: Linux\n"
        "SDL: 3.2.10\n"
        "GL: llvmpipe / GL 4.5\n"
        "Display 1: DELL U2415 1920x1200@60\n"
        "Display 2: ?\n"
        "Controllers: [Xbox Series X Controller] [?]\n"
        "Game files: ok, version 1.0 (verified)\n"
        "Data folder: /home/alice/.local/share/OrvantaPort/\n"
        "Non-default settings:\n"
        "  (none)\n"
        "Save: ok, backups 3\n";
    // With no anonymiser, the built text is compared as it is.
    EXPECT_EQ(ol::buildSupportInfo(f, cfg, nullptr), expected);
}

TEST(SupportInfo, FallbacksAndTheLogBlock) {
    ol::SupportFacts f = baseFacts();
    f.portable = true;
    ov::Config cfg;
    std::string t = ol::buildSupportInfo(f, cfg, nullptr);
    EXPECT_NE(t.find("Controllers: none\n"), std::string::npos);
    EXPECT_NE(t.find("Game files: missing, version - (unverified)\n"), std::string::npos);
    // The portable flag adds a "(portable)" marker that ends its own line.
    EXPECT_NE(t.find("(portable)\n"), std::string::npos);
    EXPECT_NE(t.find("Save: none, backups 0\n"), std::string::npos);
    // An empty displays list prints no "Display" line at all.
    EXPECT_EQ(t.find("Display "), std::string::npos);
    EXPECT_EQ(t.find("Last game log"), std::string::npos);  // no game log: no block at all

    f.hasGameLog = true;  // a log that could not be read: the heading alone
    t = ol::buildSupportInfo(f, cfg, nullptr);
    // The heading must be the very last line. The size check keeps substr in range, since the
    // heading is 22 characters long.
    EXPECT_TRUE(t.size() > 22 && t.substr(t.size() - 22) == "Last game log (tail):\n");

    f.logTail = {"a", "b", "c"};
    t = ol::buildSupportInfo(f, cfg, nullptr);
    // Each tail line is indented by two spaces, and the block runs to the end of the text.
    EXPECT_EQ(t.substr(t.find("Last game log")), "Last game log (tail):\n  a\n  b\n  c\n");
}

TEST(SupportInfo, GameLogTailReadsTheLastFifteenLines) {
    ovtest::TempDir dir;
    std::string text;
    for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "\n";
    ovtest::writeText(dir / "game-1.log", text);
    ol::SupportFacts f;
    ol::gatherGameLog(f, dir / "game-1.log");
    ASSERT_TRUE(f.hasGameLog);
    ASSERT_EQ(f.logTail.size(), 15u);
    EXPECT_EQ(f.logTail.front(), "line 26");
    // An empty path resets facts gathered earlier: the flag is cleared and the tail is emptied.
    ol::gatherGameLog(f, "");
    EXPECT_FALSE(f.hasGameLog);
    EXPECT_TRUE(f.logTail.empty());
}

TEST(SupportInfo, AnonymiserSeesTheWholeText) {
    ol::SupportFacts f = baseFacts();
    f.hasGameLog = true;
    f.logTail = {"game: assets /home/alice/.local/share/OrvantaPort/assets"};
    ov::Config cfg;
    std::string seen;
    std::string out = ol::buildSupportInfo(f, cfg, [&](const std::string& s) {
        seen = s;
        std::string r = s;
        // Replaces every occurrence, searching again from the start each time. The 11 is the
        // length of "/home/alice".
        for (size_t p; (p = r.find("/home/alice")) != std::string::npos;) r.replace(p, 11, "~");
        return r;
    });
    // The callback saw the raw text, so the anonymiser runs once over the finished report, log
    // tail included.
    EXPECT_NE(seen.find("/home/alice"), std::string::npos);
    EXPECT_EQ(out.find("/home/alice"), std::string::npos);
    EXPECT_NE(out.find("Data folder: ~/.local/share/OrvantaPort/\n"), std::string::npos);
    EXPECT_NE(out.find("  game: assets ~/.local/share/OrvantaPort/assets\n"), std::string::npos);
}

// Entries come out in section order (display, game, audio, input, enhancements) whatever order
// they were set in, and bindings come sorted by key. The audio device is shown as "(custom)"
// rather than by its name. The fields marked "never listed" stay out even when changed.
TEST(SupportSettings, ChangedValuesInTheFixedOrder) {
    ov::Config cfg;
    cfg.display.mode = "borderless";
    cfg.display.show_fps = true;
    cfg.game.orientation = "portrait";
    cfg.audio.master = 0.806f;     // prints as 0.81
    cfg.audio.music = 0.996f;      // prints as 1.00: not listed
    cfg.audio.device = "Speakers (Realtek High Definition Audio)";
    cfg.input.gamepad.deadzone_inner = 0.2f;
    cfg.input.gamepad.bindings["touch"] = "b";
    cfg.input.gamepad.bindings["extra"] = "start";  // the defaults lack it: listed even though "start" is pause's
    cfg.input.gamepad.bindings.erase("pause");      // removed from the current ones: not listed
    cfg.input.keyboard.keys["pause"] = "P";
    cfg.enhancements.start_level = 5;
    cfg.enhancements.dev_options = true;            // never listed
    cfg.input.gamepad.invert_x = true;              // never listed
    cfg.launcher.music = true;                      // never listed
    cfg.display.custom_width = 1000;                // never listed
    // settingsPart drops the heading and the Save line, leaving exactly the changed entries.
    EXPECT_EQ(settingsPart(ol::buildSupportInfo(baseFacts(), cfg, nullptr)),
              "  display.mode = borderless\n"
              "  display.show_fps = true\n"
              "  game.orientation = portrait\n"
              "  audio.master = 0.81\n"
              "  audio.device = (custom)\n"
              "  input.gamepad.deadzone_inner = 0.20\n"
              "  input.gamepad.bindings.extra = start\n"
              "  input.gamepad.bindings.touch = b\n"
              "  input.keyboard.pause = P\n"
              "  enhancements.start_level = 5\n");
}

// A master volume, and whether it should produce exactly one entry against a default Config.
struct VolumeCase {
    float master;
    bool listed;
};

// Values are compared after rounding to two decimals. 0.996 rounds to 1.00, which matches the
// default, so it is not listed. 0.994 rounds to 0.99 and is listed.
TEST(SupportSettings, TwoDecimalComparison) {
    const VolumeCase cases[] = {{1.0f, false}, {0.996f, false}, {0.994f, true}, {0.8f, true}, {0.0f, true}};
    for (const VolumeCase& c : cases) {
        ov::Config cfg;
        cfg.audio.master = c.master;
        EXPECT_EQ(ol::nonDefaultSettings(cfg, ov::Config()).size(), c.listed ? 1u : 0u) << c.master;
    }
    // nonDefaultSettings takes its defaults as an argument. Against 0.8, the value 0.804 prints
    // 0.80 and matches, while 0.806 prints 0.81 and yields one line.
    ov::Config cfg, def;
    cfg.audio.master = 0.804f;
    def.audio.master = 0.8f;
    EXPECT_TRUE(ol::nonDefaultSettings(cfg, def).empty());
    cfg.audio.master = 0.806f;
    EXPECT_EQ(ol::nonDefaultSettings(cfg, def), std::vector<std::string>{"  audio.master = 0.81\n"});
}

// The device text is compared exactly. An empty string differs from the default config's device,
// so it is listed as "(custom)" like any other name.
TEST(SupportSettings, DeviceNamedDefaultOnlyWhenExactlyDefault) {
    ov::Config cfg;
    cfg.audio.device = "";
    EXPECT_EQ(ol::nonDefaultSettings(cfg, ov::Config()),
              std::vector<std::string>{"  audio.device = (custom)\n"});
}

// The two facts must equal what the same SDL calls return at test time.
TEST(SupportFacts, SystemFactsFromSdl) {
    ol::SupportFacts f;
    ol::gatherSystemFacts(f);
    EXPECT_EQ(f.platform, SDL_GetPlatform());
    EXPECT_EQ(f.sdlVersion, SDL_GetVersion());
}

}  // namespace
