// The game program's command line: option values, flags and the overrides
// they make for one run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/app/host_options.h"

namespace {

// Builds an argument list shaped like the one main receives: a program name first, then the given
// words, plus a parallel array of C-string pointers into those strings.
struct Args {
    explicit Args(std::vector<std::string> a) : text(std::move(a)) {
        // Putting the program name in front makes the test words start at argv[1], as they do on a
        // real command line.
        text.insert(text.begin(), "orvanta");
        // The pointers are taken only after the insert above, because the insert may reallocate
        // and move the strings. They stay valid only while `text` is unchanged.
        for (auto& s : text) ptrs.push_back(s.c_str());
    }
    int argc() const { return static_cast<int>(ptrs.size()); }
    const char* const* argv() const { return ptrs.data(); }
    std::vector<std::string> text;
    std::vector<const char*> ptrs;
};

// Parses the words and applies the resulting overrides to a default Config. Each test therefore
// sees only what the command line changes.
ov::Config applied(const std::vector<std::string>& a) {
    Args args(a);
    ov::Config cfg;
    host::applyOverrides(host::parseOptions(args.argc(), args.argv()), cfg);
    return cfg;
}

// For a valued option, the word after its first occurrence is the value, even if that word looks
// like another option. The result is an empty string when the option is the last word, is absent,
// or differs in case.
TEST(HostOptions, ValuedOptionsTakeTheArgumentAfterTheFirstOccurrence) {
    struct Case {
        std::vector<std::string> args;
        const char* name;
        std::string value;
    } cases[] = {
        {{"--scale", "3"}, "--scale", "3"},
        {{"--scale", "3", "--scale", "4"}, "--scale", "3"},  // the first occurrence gives the value
        {{"--scale"}, "--scale", ""},                        // last argument: no value
        {{"x", "--scale"}, "--scale", ""},
        {{"--SCALE", "3"}, "--scale", ""},                   // exact, case-sensitive
        {{"--config", "--portable"}, "--config", "--portable"},
        {{}, "--import", ""},
    };
    for (const Case& c : cases) {
        Args a(c.args);
        EXPECT_EQ(host::argValue(a.argc(), a.argv(), c.name), c.value) << c.name;
    }
}

TEST(HostOptions, FlagsAreFoundAnywhereAndUnknownArgumentsIgnored) {
    Args a({"--bogus", "--config", "c.json", "--portable", "--from-launcher"});
    const host::HostOptions o = host::parseOptions(a.argc(), a.argv());
    EXPECT_TRUE(o.portable);
    EXPECT_TRUE(o.fromLauncher);
    EXPECT_EQ(o.config, "c.json");  // "--config" together with "--portable"
    EXPECT_FALSE(o.reimport);
    EXPECT_FALSE(o.windowed);
}

// Leading spaces and a sign are accepted and parsing stops at the first non-digit, so "2x" gives 2
// and "x2" gives 0. "99999999999" saturates at 2147483647 instead of wrapping.
TEST(HostOptions, AtoiReadsLeadingDigitsOnly) {
    const std::pair<const char*, int> cases[] = {
        {"3", 3}, {"x2", 0}, {"2x", 2}, {"", 0}, {" 7", 7}, {"-4", -4}, {"+5", 5}, {"99999999999", 2147483647},
    };
    for (const auto& [text, v] : cases) EXPECT_EQ(host::atoiLike(text), v) << text;
}

// Every value below one second, every non-number, both infinities, NaN and the overflowing "1e999"
// become 1.0. "2.5s" keeps its leading number, 2.5.
TEST(HostOptions, PreviewLengthIsAtLeastOneSecondAndAlwaysFinite) {
    const std::pair<const char*, double> cases[] = {
        {"6", 6.0}, {"0.3", 1.0}, {"abc", 1.0}, {"0", 1.0}, {"-5", 1.0}, {"2.5s", 2.5},
        {"inf", 1.0}, {"INFINITY", 1.0}, {"nan", 1.0}, {"1e999", 1.0}, {"-inf", 1.0},
    };
    for (const auto& [text, v] : cases) {
        const double got = host::previewLength(text);
        EXPECT_TRUE(std::isfinite(got)) << text;
        EXPECT_DOUBLE_EQ(got, v) << text;
    }
    Args nan({"--preview", "nan"});
    // Even an unreadable length leaves `preview` positive, so the run is still treated as a
    // preview.
    EXPECT_GT(host::parseOptions(nan.argc(), nan.argv()).preview, 0.0);  // still a preview: never saves
}

// "--scale x2" gives a window scale of 0 through the leading-digit rule. "--windowed" beats
// "--fullscreen" in either order. A bare "--scale" keeps the default, and "--preview" also turns
// off pausing in the background.
TEST(HostOptions, OverridesChangeTheSettingsInMemory) {
    const ov::Config defaults;
    ov::Config c = applied({"--assets", "/a", "--orientation", "portrait", "--render", "original", "--scale", "x2"});
    EXPECT_EQ(c.game.assets_dir, "/a");
    EXPECT_EQ(c.game.orientation, "portrait");
    EXPECT_EQ(c.display.render, "original");
    EXPECT_EQ(c.display.window_scale, 0);

    EXPECT_EQ(applied({"--fullscreen"}).display.mode, "borderless");
    EXPECT_EQ(applied({"--fullscreen", "--windowed"}).display.mode, "windowed");
    EXPECT_EQ(applied({"--windowed", "--fullscreen"}).display.mode, "windowed");
    EXPECT_EQ(applied({"--scale"}).display.window_scale, defaults.display.window_scale);

    EXPECT_FALSE(applied({"--no-background-pause"}).game.pause_in_background);
    EXPECT_FALSE(applied({"--preview", "2"}).game.pause_in_background);
    EXPECT_TRUE(applied({}).game.pause_in_background);
}

// The reimport flag is set on its own, and no import path is made up for it.
TEST(HostOptions, ReimportWithoutImportNamesNoSource) {
    Args a({"--reimport"});
    const host::HostOptions o = host::parseOptions(a.argc(), a.argv());
    EXPECT_TRUE(o.reimport);
    EXPECT_TRUE(o.importPath.empty());
}

}  // namespace
