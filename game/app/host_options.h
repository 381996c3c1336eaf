#pragma once
// The game program's command line: what each option asks for, and how the
// options change the settings for this run only (config.json is never written
// from them).
#include <string>

#include "support/config.h"

namespace host {

struct HostOptions {
    bool portable = false;           // "--portable"
    bool fromLauncher = false;       // "--from-launcher"
    bool reimport = false;           // "--reimport"
    bool fullscreen = false;         // "--fullscreen"
    bool windowed = false;           // "--windowed"
    bool noBackgroundPause = false;  // "--no-background-pause"
    std::string config;              // "--config": empty means the default path
    std::string assets;              // "--assets"
    std::string orientation;         // "--orientation"
    std::string render;              // "--render"
    std::string scale;               // "--scale", as given
    std::string importPath;          // "--import"
    std::string previewText;         // "--preview", as given
    double preview = 0.0;            // seconds; 0: not a preview run
};

// The value after the first argument (from index 1 to argc - 2) equal to
// `name`; empty when there is none, also when the option is the last argument.
std::string argValue(int argc, const char* const* argv, const char* name);

// Whether any argument from index 1 on equals `name` exactly.
bool hasFlag(int argc, const char* const* argv, const char* name);

// Every option of the command line; unknown arguments are ignored.
HostOptions parseOptions(int argc, const char* const* argv);

// Decimal text read as C's atoi reads it: optional blanks and sign, then the
// leading digits; 0 when there are none. Values beyond 32 bits saturate.
int atoiLike(const std::string& text);

// The preview length for the value text: max(value, 1) seconds. The text is
// read as C's atof reads it; a value that is no number, infinite or NaN counts
// as 0, so every "--preview" run ends (after one second at least).
double previewLength(const std::string& text);

// Applies the overrides to `cfg` in the start-up order: assets, orientation,
// render, scale, fullscreen, windowed (so it wins), background pause, preview.
void applyOverrides(const HostOptions& o, ov::Config& cfg);

}  // namespace host
