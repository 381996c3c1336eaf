// The rules a suspended run must pass before either program offers it.
#include "game/save_rules.h"

#include <cmath>
#include <cstddef>

namespace savefile {
namespace {

bool finite(float f) { return std::isfinite(f); }

bool allFinite(const float* f, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (!finite(f[i])) return false;
    }
    return true;
}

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

// A meteor moves 2 x spd towards the centre each tick and is judged once it is
// within 0.87 of it. One that would not get there within two minutes (or
// never, at a speed of 0 or less), or that steps over that shell to the other
// side (a step above 0.8) and swings to and fro for ever, keeps its place busy
// for good; with eight of them no meteor is ever launched again. The game's
// own meteors fly at 0.06 / flight time, far inside both limits.
bool reachesTheCore(const MeteoSaveInfo& m) {
    const double way = std::sqrt(double(m.pos[0]) * m.pos[0] + double(m.pos[1]) * m.pos[1] + double(m.pos[2]) * m.pos[2]);
    constexpr double kTicks = 120.0 * 30.0;
    return m.spd > 0 && m.spd <= 0.4f && way <= 2.0 * double(m.spd) * kTicks;
}

std::string problem(const char* what) { return std::string("The suspended game's ") + what + "."; }

}  // namespace

std::string suspendedRunProblem(const SaveImage& s) {
    const CoreSaveInfo& c = s.core;
    if (c.level < 1 || c.level > 99)
        return problem(("level (" + std::to_string(c.level) + ") is not between 1 and 99").c_str());
    if (c.score < 0 || c.score > 99999)
        return problem(("score (" + std::to_string(c.score) + ") is not between 0 and 99999").c_str());
    if (c.count < 0 || c.miss < 0) return problem("hit counters are negative");
    if (s.hiyoko < 0) return problem("chick counter is negative");
    if (!finite(c.life) || std::fabs(c.life) > 1000.0f) return problem("life value is impossible");
    if (!allFinite(c.axis, 3) || !allFinite(&c.rot[0][0], 4) || !allFinite(&c.rotMtx[0][0], 32))
        return problem("core data contains an invalid number");
    bool meteorsFinite = finite(s.meteo.radian);
    for (const MeteoSaveInfo& m : s.meteo.meteo) {
        meteorsFinite = meteorsFinite && finite(m.dist) && finite(m.spd) && allFinite(m.pos, 3) &&
                        allFinite(m.axis, 3) && allFinite(m.rot, 3) && finite(m.size);
    }
    if (!meteorsFinite) return problem("meteor data contains an invalid number");
    if (!finite(s.camz) || std::fabs(s.camz) > 10000.0f) return problem("camera zoom is impossible");

    // The game never saves a dead core (its run is over); restored, the dead
    // core stops the launches, and with the level-up bit beside it the core
    // even comes back to life with no meteor ever to come.
    if (c.stat & 4u) return problem("core is dead");
    // What the game needs to play the run on with finite numbers: it only ever
    // writes rotations (entries within 1), spin speeds up to 12 degrees a tick
    // and dampings up to 1; a damping above 1 grows without end.
    if (!usableAxis(c.axis)) return problem("spin axis is zero or out of range");
    if (!allWithin(&c.rotMtx[0][0], 32, 2.0f)) return problem("rotation matrices are not rotations");
    for (int ch = 0; ch < 2; ++ch) {
        if (!(std::fabs(c.rot[ch][0]) <= 12.0f) || !(c.rot[ch][1] >= 0.0f && c.rot[ch][1] <= 1.0f))
            return problem(("spin speed or damping of channel " + std::to_string(ch) + " is out of range").c_str());
    }
    // Only meteors in flight are restored; their colour picks a texture and a cursor colour.
    for (const MeteoSaveInfo& m : s.meteo.meteo) {
        if (m.stat != 1) continue;
        if (m.type > 1) return problem(("meteor in flight has the impossible colour " + std::to_string(m.type)).c_str());
        if (!usableAxis(m.axis)) return problem("meteor in flight has a spin axis that is zero or out of range");
        if (!allWithin(m.pos, 3, 100.0f) || !(std::fabs(m.dist) <= 100.0f) || !(std::fabs(m.spd) <= 10.0f) ||
            !allWithin(m.rot, 3, 10000.0f) || !(std::fabs(m.size) <= 10.0f))
            return problem("meteor in flight is out of range");
        if (!reachesTheCore(m)) return problem("meteor in flight never reaches the core");
    }
    return "";
}

}  // namespace savefile
