// The save file on disk and the rules a loaded save must pass before the game trusts it.
#include "game/save_file.h"

#include <cstring>
#include <string>

#include "ios/foundation.h"
#include "support/fileio.h"
#include "support/move_aside.h"

namespace savefile {
namespace {

// Clamps into 0..99999, so -5 gives 0 and 120000 gives 99999.
int32_t clampScore(int32_t v) { return v < 0 ? 0 : (v > 99999 ? 99999 : v); }

}  // namespace

std::string path() { return NSDocuments_path("orvanta102.dat"); }

bool read(const std::string& file, SaveImage& image) {
    // Zeroing first leaves every byte past the end of a short file at 0.
    std::memset(&image, 0, sizeof image);
    if (!NSData_readFile(file, &image, sizeof image)) {
        // A failed read may have filled part of the image, so it is zeroed again.
        std::memset(&image, 0, sizeof image);
        return false;
    }
    return true;
}

bool exists(const std::string& file) { return ov::fileExists(file); }

std::string keepUnread(const std::string& file) {
    std::string why;
    const std::string kept = ov::moveAsideUnread(file, &why);
    // An empty path means the move failed; returning "" tells the caller not to write over the
    // file.
    if (kept.empty()) {
        NSLog("save: %s could not be read and could not be moved aside (%s): the save is not written over it",
              file.c_str(), why.c_str());
        return {};
    }
    NSLog("save: %s could not be read; it was kept as %s before the new save was written", file.c_str(),
          kept.c_str());
    return kept;
}

bool write(const std::string& file, const SaveImage& image) { return NSData_writeToFile(file, &image, sizeof image); }

std::string suspendedProblem(const SaveImage& s) {
    // A flag of, say, 2 is reported here before any rule of the run itself is looked at.
    if (s.iscontinue != 0 && s.iscontinue != 1)
        return "The \"suspended game\" flag has an impossible value (" + std::to_string(s.iscontinue) + ").";
    return suspendedRunProblem(s);
}

Repair sanitize(SaveImage& s) {
    Repair r;
    // The values before clamping are kept so any change can be detected: before[0] is the last
    // score, before[1..5] the best scores.
    const int32_t before[6] = {s.score, s.hiscore[0], s.hiscore[1], s.hiscore[2], s.hiscore[3], s.hiscore[4]};
    s.score = clampScore(s.score);
    for (int32_t& h : s.hiscore) h = clampScore(h);
    for (int i = 0; i < 5; ++i) r.scoresClamped = r.scoresClamped || before[i + 1] != s.hiscore[i];
    r.scoresClamped = r.scoresClamped || before[0] != s.score;
    if (r.scoresClamped) NSLog("save: scores outside 0..99999 were clamped");
    // Only a run marked suspended is checked. A failing one is dropped by setting word 6 to 0; its
    // words 7-168 stay as they were read.
    if (s.iscontinue != 0) {
        r.reason = suspendedProblem(s);
        if (!r.reason.empty()) {
            r.suspendedDropped = true;
            s.iscontinue = 0;
            NSLog("save: the suspended game is not offered: %s", r.reason.c_str());
        }
    }
    return r;
}

}  // namespace savefile
