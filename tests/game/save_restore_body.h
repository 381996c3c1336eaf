#pragma once
// One step of feeding a save from outside into the game: the 676 bytes (or
// fewer, or more) as the file would hold them, the load rules, and when a
// suspended run survives them, its restore into a core and a meteor field
// that then play on. Shared by the randomised save test; a libFuzzer target
// can call it as it is.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/core.h"
#include "game/meteos.h"
#include "game/save_file.h"

namespace gametest {

// False when the restored run produced a non-finite matrix or position.
inline bool playSave(const uint8_t* data, size_t size) {
    SaveImage image;
    std::memset(&image, 0, sizeof image);
    std::memcpy(&image, data, std::min(size, sizeof image));
    savefile::sanitize(image);
    for (int32_t h : image.hiscore)
        if (h < 0 || h > 99999) return false;
    if (image.iscontinue == 0) return true;
    auto* core = new CCore();
    core->initParam();
    auto* field = new CMeteos();
    field->core = core;
    for (auto& m : field->meteo) m = (new CMeteoOne())->init(core);
    field->initParam();
    core->restoreSaveInfo(&image.core);
    field->restoreSaveInfo(&image.meteo);
    bool finite = true;
    for (int tick = 0; tick < 60; ++tick) {
        core->calc();
        field->calc();
    }
    for (int k = 0; k < 16; ++k) finite = finite && std::isfinite(core->rotMtx[0][k]) && std::isfinite(core->rotMtx[1][k]);
    for (const CMeteoOne* m : field->meteo) {
        if (m->stat() == CMeteoOne::kIdle) continue;
        for (int k = 0; k < 16; ++k) finite = finite && std::isfinite(m->cubeMtx[k]);
    }
    field->release();
    core->release();
    return finite;
}

}  // namespace gametest
