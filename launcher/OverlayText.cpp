// The modal boxes' texts and decisions (pure, apart from canonicalPath's file-system lookup).
#include "OverlayText.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "support/fileio.h"

namespace ol {

int keepSecondsLeft(double deadline, double now) {
    // ceil rounds the remainder up, so deadline 10.0 and now 4.2 give 5.8, shown as 6; at or past
    // the deadline the value is 0 or negative and 0 is returned.
    const double left = std::ceil(deadline - now);
    return left > 0 ? int(left) : 0;
}

std::string keepText(int secondsLeft) {
    return "The game ran with your new display settings. Keep them? They go back to the previous ones in " +
           std::to_string(secondsLeft) + " s.";
}

std::string importSaveText(const ov::SaveInfo& save) {
    std::string s = "High scores in this save: ";
    // Reads highScores[0] to [4] and joins them with ", ", for example "10, 9, 8, 7, 6"; the level
    // is added only for a suspended game.
    for (int i = 0; i < 5; ++i) s += (i ? ", " : "") + std::to_string(save.highScores[i]);
    s += save.suspended ? ". It holds a suspended game (level " + std::to_string(save.level) + ")." : std::string(".");
    s += " It replaces your current save; a backup of the current one is made first.";
    return s;
}

bool strictlyInside(const std::string& assets, const std::string& data) {
    if (assets.empty() || data.empty()) return false;
    const std::filesystem::path a = ov::fsPath(assets).lexically_normal(), d = ov::fsPath(data).lexically_normal();
    auto ai = a.begin();
    for (auto di = d.begin(); di != d.end(); ++di) {
        if (di->empty()) continue;  // a trailing separator
        if (ai == a.end() || *ai != *di) return false;
        ++ai;
    }
    while (ai != a.end() && ai->empty()) ++ai;
    // Only components left over in `assets` make it strictly inside: data "/x" and assets "/x/y"
    // give true, while equal paths give false.
    return ai != a.end();
}

std::string canonicalPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(ov::fsPath(path), ec);
    // An empty result makes strictlyInside return false.
    if (ec) return "";
    return ov::fromFsPath(p);
}

}  // namespace ol
