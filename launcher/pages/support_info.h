#pragma once
// The support-information text for bug reports, built from facts gathered by
// the caller, so the text itself is a pure function of its inputs. Paths are
// hidden by the anonymiser the caller hands in (the shell's anonymizePath).
#include <functional>
#include <string>
#include <vector>

#include "support/config.h"

namespace ol {

inline constexpr const char* kLauncherVersion = "0.1.0";

struct DisplayFact {
    std::string name;      // empty: SDL gave none
    bool hasMode = false;  // the desktop mode is known
    int w = 0, h = 0;
    float refresh = 0;
};

struct SupportFacts {
    std::string platform;
    int sdlVersion = 0;                // SDL's packed version number
    std::string glInfo;                // renderer " / GL " version, may be empty
    std::vector<DisplayFact> displays; // empty also when SDL cannot list them
    std::vector<std::string> controllers;  // names; empty entries read as "?"
    bool assetsComplete = false;
    bool saveValid = false;
    int backupCount = 0;
    std::string dataDir;
    bool portable = false;
    bool hasGameLog = false;           // a newest game log exists
    std::vector<std::string> logTail;  // its last lines (at most 15), may be empty
};

using Anonymizer = std::function<std::string(const std::string&)>;

// The whole report; every line ends with "\n"; the result has passed through
// `anonymize` (identity when empty).
std::string buildSupportInfo(const SupportFacts& facts, const ov::Config& cfg, const Anonymizer& anonymize);

// The "  key = value\n" lines of the settings that differ from `defaults`.
std::vector<std::string> nonDefaultSettings(const ov::Config& cfg, const ov::Config& defaults);

// Fills platform, SDL version and displays from SDL.
void gatherSystemFacts(SupportFacts& facts);

// Reads the last 15 lines of the newest game log (none when the path is empty).
void gatherGameLog(SupportFacts& facts, const std::string& newestGameLog);

}  // namespace ol
