// The save file on disk and the rules a loaded save must pass before the game trusts it.
#include "game/save_file.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "ios/foundation.h"
#include "support/fileio.h"

namespace savefile {
namespace {

bool finite(float f) { return std::isfinite(f); }

bool allFinite(const float* f, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (!finite(f[i])) return false;
    }
    return true;
}

bool zeroVector(const float* v) { return v[0] == 0 && v[1] == 0 && v[2] == 0; }

// An axis the game can normalise without overflow or underflow (length in
// double precision, so a huge component cannot overflow the test itself).
bool usableAxis(const float* v) {
    const double len = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    return len >= 1e-6 && len <= 1e6;
}

bool allWithin(const float* f, size_t n, float limit) {
    for (size_t i = 0; i < n; ++i) {
        if (!(std::fabs(f[i]) <= limit)) return false;
    }
    return true;
}

int32_t clampScore(int32_t v) { return v < 0 ? 0 : (v > 99999 ? 99999 : v); }

}  // namespace

std::string path() { return NSDocuments_path("orvanta102.dat"); }

bool read(const std::string& file, SaveImage& image) {
    std::memset(&image, 0, sizeof image);
    if (!NSData_readFile(file, &image, sizeof image)) {
        std::memset(&image, 0, sizeof image);
        return false;
    }
    return true;
}

bool exists(const std::string& file) { return ov::fileExists(file); }

std::string keepUnread(const std::string& file) {
    const std::filesystem::path from = ov::fsPath(file);
    const std::filesystem::path dir = from.parent_path();
    for (int n = 1; n <= 999; ++n) {
        const std::filesystem::path to = dir / ov::fsPath("orvanta102-unread-" + std::to_string(n) + ".dat");
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) continue;
        std::filesystem::rename(from, to, ec);
        if (ec) break;
        const std::string kept = ov::fromFsPath(to);
        NSLog("save: %s could not be read; it was kept as %s before the new save was written", file.c_str(),
              kept.c_str());
        return kept;
    }
    NSLog("save: %s could not be read and could not be moved aside: the save is not written over it", file.c_str());
    return {};
}

bool write(const std::string& file, const SaveImage& image) { return NSData_writeToFile(file, &image, sizeof image); }

std::string suspendedProblem(const SaveImage& s) {
    const CoreSaveInfo& c = s.core;
    if (s.iscontinue != 0 && s.iscontinue != 1) return "its suspended-game flag is " + std::to_string(s.iscontinue);
    if (c.level < 1 || c.level > 99) return "its level " + std::to_string(c.level) + " is not between 1 and 99";
    if (c.score < 0 || c.score > 99999) return "its score " + std::to_string(c.score) + " is not between 0 and 99999";
    if (c.count < 0 || c.miss < 0) return "its hit counters are negative";
    if (s.hiyoko < 0) return "its chick counter is negative";
    if (!finite(c.life) || std::fabs(c.life) > 1000) return "its life value is impossible";
    if (!allFinite(c.axis, 3) || !allFinite(&c.rot[0][0], 4) || !allFinite(&c.rotMtx[0][0], 32))
        return "its core data holds an invalid number";
    // What the game itself needs to play the run on with finite numbers: the
    // game only ever writes rotations (entries within 1), spin speeds up to 12
    // degrees a tick and dampings up to 1; a damping above 1 grows without end.
    if (zeroVector(c.axis) || !usableAxis(c.axis)) return "its spin axis is zero or out of range";
    if (!allWithin(&c.rotMtx[0][0], 32, 2.0f)) return "its rotation matrices are not rotations";
    for (int ch = 0; ch < 2; ++ch) {
        if (!(std::fabs(c.rot[ch][0]) <= 12.0f) || !(c.rot[ch][1] >= 0.0f && c.rot[ch][1] <= 1.0f))
            return "its spin channel " + std::to_string(ch) + " is out of range";
    }
    if (!finite(s.meteo.radian)) return "its meteor data holds an invalid number";
    for (const MeteoSaveInfo& m : s.meteo.meteo) {
        if (!finite(m.dist) || !finite(m.spd) || !allFinite(m.pos, 3) || !allFinite(m.axis, 3) ||
            !allFinite(m.rot, 3) || !finite(m.size))
            return "its meteor data holds an invalid number";
        // Only meteors in flight are restored; their colour picks a texture and a cursor colour.
        if (m.stat == 1 && m.type > 1) return "a meteor has the impossible colour " + std::to_string(m.type);
        if (m.stat == 1 && (zeroVector(m.axis) || !usableAxis(m.axis))) return "a meteor's spin axis is zero or out of range";
        if (m.stat == 1 && (!allWithin(m.pos, 3, 100.0f) || !(std::fabs(m.dist) <= 100.0f) ||
                            !(std::fabs(m.spd) <= 10.0f) || !allWithin(m.rot, 3, 10000.0f) ||
                            !(std::fabs(m.size) <= 10.0f)))
            return "a meteor in flight is out of range";
    }
    if (!finite(s.camz) || std::fabs(s.camz) > 10000) return "its camera zoom is impossible";
    return "";
}

Repair sanitize(SaveImage& s) {
    Repair r;
    const int32_t before[6] = {s.score, s.hiscore[0], s.hiscore[1], s.hiscore[2], s.hiscore[3], s.hiscore[4]};
    s.score = clampScore(s.score);
    for (int32_t& h : s.hiscore) h = clampScore(h);
    for (int i = 0; i < 5; ++i) r.scoresClamped = r.scoresClamped || before[i + 1] != s.hiscore[i];
    r.scoresClamped = r.scoresClamped || before[0] != s.score;
    if (r.scoresClamped) NSLog("save: scores outside 0..99999 were clamped");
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
