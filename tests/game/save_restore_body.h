#pragma once
// One step of feeding a save from outside into the game: the 676 bytes (or
// fewer, or more) as the file would hold them, the load rules, and when a
// suspended run survives them, its restore into a core and a meteor field
// that then play on for a few seconds of the virtual clock, launch timers
// included. Shared by the randomised save test; a libFuzzer target can call
// it as it is.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/core.h"
#include "game/meteos.h"
#include "game/save_file.h"
#include "ios/ns_timer.h"

namespace gametest {

// What went wrong with a restored run, or null when it played on soundly.
inline const char* playSaveProblem(const uint8_t* data, size_t size) {
    SaveImage image;
    std::memset(&image, 0, sizeof image);
    std::memcpy(&image, data, std::min(size, sizeof image));
    savefile::sanitize(image);
    for (int32_t h : image.hiscore)
        if (h < 0 || h > 99999) return "a score stayed out of range";
    if (image.iscontinue == 0) return nullptr;
    auto* core = new CCore();
    core->initParam();
    auto* field = new CMeteos();
    field->core = core;
    for (auto& m : field->meteo) m = (new CMeteoOne())->init(core);
    field->initParam();
    core->restoreSaveInfo(&image.core);
    field->restoreSaveInfo(&image.meteo);
    // Three seconds, as the host runs them: the timers due, then a tick.
    constexpr int kTicks = 90;
    float before[CMeteos::kMeteors] = {};
    bool flew[CMeteos::kMeteors] = {};
    for (int tick = 0; tick < kTicks; ++tick) {
        for (int k = 0; k < CMeteos::kMeteors; ++k) {
            before[k] = VECMag(field->meteo[k]->pos_.data());
            flew[k] = field->meteo[k]->stat() == CMeteoOne::kFlying;
        }
        ios::runTimersUntil(ios::g_now + 1.0 / 30.0);
        core->calc();
        field->calc();
    }
    const char* problem = nullptr;
    for (int k = 0; k < 16; ++k)
        if (!std::isfinite(core->rotMtx[0][k]) || !std::isfinite(core->rotMtx[1][k])) problem = "the core went non-finite";
    for (int k = 0; k < CMeteos::kMeteors; ++k) {
        const CMeteoOne* m = field->meteo[k];
        if (m->stat() == CMeteoOne::kIdle) continue;
        for (float f : m->cubeMtx)
            if (!std::isfinite(f)) problem = "a meteor went non-finite";
        // A meteor in flight gets nearer every tick, or it holds its place for good.
        if (flew[k] && m->stat() == CMeteoOne::kFlying && !(VECMag(m->pos_.data()) < before[k]))
            problem = "a meteor in flight stands still";
    }
    if (!core->isDead()) {
        // A live core is in play, levelling up or refilling its gauge...
        if (core->stat() != 0 && !core->isActive() && !core->isLevelUp()) problem = "the core never comes into play";
        // ...and the field is ready to launch or waits for a timer that will fire.
        const bool waits = field->launch == -1 && field->timer && field->timer->valid;
        if (field->launch != 1 && !waits) problem = "no meteor is ever launched";
    }
    field->release();
    core->release();
    return problem;
}

// False when the restored run went wrong (see playSaveProblem).
inline bool playSave(const uint8_t* data, size_t size) { return playSaveProblem(data, size) == nullptr; }

}  // namespace gametest
