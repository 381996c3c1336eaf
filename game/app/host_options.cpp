// Reads the game program's command line and applies its overrides in memory.
#include "game/app/host_options.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace host {

// Stops at argc - 2, so argv[i + 1] always exists. The first match wins, so "--config a --config
// b" gives "a". A value that looks like an option is returned as it is, so "--config --portable"
// gives "--portable".
std::string argValue(int argc, const char* const* argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] && argv[i + 1] && std::strcmp(argv[i], name) == 0) return argv[i + 1];
    return {};
}

// Skips argv[0]. Option values are matched as well, so "--assets --portable" also sets the
// portable flag.
bool hasFlag(int argc, const char* const* argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::strcmp(argv[i], name) == 0) return true;
    return false;
}

int atoiLike(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        v = v * 10 + (text[i] - '0');
        // Caps the magnitude at INT_MAX + 1 while reading, so a long run of digits cannot overflow
        // and "-2147483648" still reaches INT_MIN.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    // Positive values clamp to INT_MAX, so "99999999999" gives 2147483647, while "-99999999999"
    // gives INT_MIN.
    if (v > INT_MAX) v = INT_MAX;
    return static_cast<int>(v);
}

double previewLength(const std::string& text) {
    // Reads the leading number only: "2.5s" gives 2.5, and "abc" gives 0, which then becomes 1.
    double v = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(v)) v = 0.0;
    return v > 1.0 ? v : 1.0;
}

HostOptions parseOptions(int argc, const char* const* argv) {
    HostOptions o;
    o.portable = hasFlag(argc, argv, "--portable");
    o.fromLauncher = hasFlag(argc, argv, "--from-launcher");
    o.reimport = hasFlag(argc, argv, "--reimport");
    o.fullscreen = hasFlag(argc, argv, "--fullscreen");
    o.windowed = hasFlag(argc, argv, "--windowed");
    o.noBackgroundPause = hasFlag(argc, argv, "--no-background-pause");
    o.config = argValue(argc, argv, "--config");
    o.assets = argValue(argc, argv, "--assets");
    o.orientation = argValue(argc, argv, "--orientation");
    o.render = argValue(argc, argv, "--render");
    o.scale = argValue(argc, argv, "--scale");
    o.importPath = argValue(argc, argv, "--import");
    o.previewText = argValue(argc, argv, "--preview");
    // preview stays 0 when "--preview" is absent; with any text at all it is at least 1.
    if (!o.previewText.empty()) o.preview = previewLength(o.previewText);
    return o;
}

void applyOverrides(const HostOptions& o, ov::Config& cfg) {
    if (!o.assets.empty()) cfg.game.assets_dir = o.assets;
    if (!o.orientation.empty()) cfg.game.orientation = o.orientation;
    if (!o.render.empty()) cfg.display.render = o.render;
    // Parsed the lenient atoi way, so "2x" gives 2 and "x" gives 0.
    if (!o.scale.empty()) cfg.display.window_scale = atoiLike(o.scale);
    if (o.fullscreen) cfg.display.mode = "borderless";
    // Comes after fullscreen, so passing both flags gives windowed.
    if (o.windowed) cfg.display.mode = "windowed";
    if (o.noBackgroundPause) cfg.game.pause_in_background = false;
    // A preview run switches off the pause in the background whatever the config says.
    if (o.preview > 0) cfg.game.pause_in_background = false;
}

}  // namespace host
