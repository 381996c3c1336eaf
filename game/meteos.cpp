// The meteor field: launch angles and colours, the per-level launch timer, the save record.
#include <cmath>

#include "game/core.h"
#include "game/data_tables.h"
#include "game/gl.h"
#include "game/meteos.h"
#include "ios/apple_random.h"
#include "ios/foundation.h"
#include "ios/ns_timer.h"

namespace {

Texture2D* loadFiltered(const char* name, GLint filter) {
    Texture2D* t = Texture2D::initWithImage(name);
    glBindTexture(GL_TEXTURE_2D, t ? t->texName : 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    return t;
}

}  // namespace

bool meteoParamUsable(float interval, float flight) {
    return std::isfinite(interval) && interval > 0 && std::isfinite(flight) && flight > 0;
}

CMeteos* CMeteos::init(CCore* c) {
    textures[0] = loadFiltered("meteo_newblue.png", GL_NEAREST);
    textures[1] = loadFiltered("meteo_red.png", GL_NEAREST);
    textures[2] = loadFiltered("particle.png", GL_LINEAR);
    core = c;
    for (auto& m : meteo) m = (new CMeteoOne())->init(c);
    return this;
}

void CMeteos::dealloc() {
    if (timer) timer->invalidate();
    timer = nullptr;
    for (auto& t : textures) {
        if (t) t->release();
        t = nullptr;
    }
    for (auto& m : meteo) {
        if (m) m->release();
        m = nullptr;
    }
}

void CMeteos::initParam() {
    for (auto* m : meteo) {
        m->settexture(textures);
        m->initParam();
    }
    // A launch timer left from the previous run would cut the new run's first wait short.
    if (timer) timer->invalidate();
    timer = nullptr;
    count = 0;
    radian = 5.4977871f;
    launch = 1;
}

bool CMeteos::levelUsable() {
    const tables::MeteoParam p = tables::meteoParam(core->level());
    if (meteoParamUsable(p.interval, p.flight)) return true;
    if (!tableWarned) {
        tableWarned = true;
        NSLog("meteor table for level %d is unusable (interval %g, flight %g): no launch", core->level(),
              static_cast<double>(p.interval), static_cast<double>(p.flight));
    }
    return false;
}

bool CMeteos::startLaunchTimer() {
    if (!levelUsable()) {
        launch = 1;
        return false;
    }
    setLaunchTimer(tables::meteoParam(core->level()).interval);
    return true;
}

void CMeteos::setLaunchTimer(double seconds) {
    // A replaced timer must not fire: its action would forget the new one.
    if (timer) timer->invalidate();
    launch = -1;
    // The run loop frees a fired one-shot timer, so the field forgets it first.
    timer = NSTimer::scheduledTimerWithTimeInterval(seconds, [this] {
        timer = nullptr;
        launch = 1;
    }, false);
}

void CMeteos::calc() {
    for (auto* m : meteo) m->calc();
    if (!core->isActive()) return;
    if (launch == -1) {
        if (core->isDead()) {
            if (timer && timer->valid) timer->invalidate();
            launch = 0;
        }
        return;
    }
    if (launch != 1) return;
    if (core->isLevelUp() || core->isDead()) {
        count = 0;
        radian = degToRad(static_cast<double>(ios_random() % 360));
    }
    if (core->isDead()) {
        launch = 0;
        return;
    }
    CMeteoOne* idle = nullptr;
    for (auto* m : meteo) {
        if (m->stat() == CMeteoOne::kIdle) {
            idle = m;
            break;
        }
    }
    if (!idle) return;
    // A damaged table (zero or non-finite times) would fling meteors at
    // infinite speed or launch one every tick: no launch at all instead.
    if (!levelUsable()) return;
    idle->setStat(CMeteoOne::kLaunching);
    idle->setRadian(radian);
    idle->setType(1 - static_cast<uint32_t>(ios_random() & 1));
    idle->calc();
    count += 1;
    if (count > 3) {
        count = 0;
        radian = static_cast<float>(static_cast<double>(radian) +
                                    static_cast<double>(ios_random() % 300 + 30) * 3.141592653589793 / 180.0);
    } else {
        const float sum = static_cast<float>(static_cast<double>(radian) + 3.141592653589793 / 2.0);
        radian = std::fmod(sum, 6.2831855f);
    }
    startLaunchTimer();
}

void CMeteos::gatherSaveInfo(MeteosSaveInfo* info) const {
    info->count = count % 4;
    info->radian = radian;
    info->launch = launch;
    for (int k = 0; k < kMeteors; ++k) meteo[k]->gatherSaveInfo(&info->meteo[k]);
}

void CMeteos::restoreSaveInfo(const MeteosSaveInfo* info) {
    // The game saves the counter modulo 4; a save from elsewhere may hold any
    // word, and the launch count must not run into the int32 limit.
    count = ((info->count % 4) + 4) % 4;
    radian = info->radian;
    launch = info->launch;
    for (int k = 0; k < kMeteors; ++k) {
        const MeteoSaveInfo& s = info->meteo[k];
        if (s.stat != CMeteoOne::kFlying) continue;
        CMeteoOne* m = meteo[k];
        m->type_ = s.type;
        m->stat_ = CMeteoOne::kFlying;
        m->dist_ = s.dist;
        m->spd_ = s.spd;
        m->pos_ = {s.pos[0], s.pos[1], s.pos[2]};
        m->axis = {s.axis[0], s.axis[1], s.axis[2]};
        for (int i = 0; i < 3; ++i) m->rot[i] = s.rot[i];
        m->size = s.size;
    }
    // Only "ready" goes on by itself. Waiting restarts the wait, and so does any
    // other word: "stopped" (written only once the core is dead, which is never
    // saved as a run) or no state at all would leave the run without meteors.
    if (launch != 1) startLaunchTimer();
}
