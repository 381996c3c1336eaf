// The core's life cycle: resources, the start of a run, setters and the save record.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/core.h"
#include "game/data_tables.h"
#include "game/gl.h"
#include "platform/gles/enhancements.h"

namespace {

constexpr float kHalfPi = 1.5707963267948966f;

// A null table pointer yields the zero vector instead of being read through.
void copy3(const float* src, Vec3& dst) {
    if (src) {
        dst = {src[0], src[1], src[2]};
    } else {
        dst = {0, 0, 0};
    }
}

// If the image fails to load, this binds texture 0 and sets the filters on that instead. The null
// result is returned, and the draw code tests slots and panel textures before using them.
Texture2D* loadLinear(const char* name) {
    Texture2D* t = Texture2D::initWithImage(name);
    glBindTexture(GL_TEXTURE_2D, t ? t->texName : 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return t;
}

}  // namespace

CCore* CCore::init() {
    textures[kMaterial] = loadLinear("core_material(256)M.png");
    textures[kMaterial2] = loadLinear("core_material(256)M.png");
    textures[kEnergy] = loadLinear("core_energy.png");
    textures[kPanel] = loadLinear("panel.png");
    particle = loadLinear("particle.png");
    // dealloc releases both the disc and the ripples made here.
    circle = (new CCircle())->init();
    for (auto& r : ripples) r = (new CRipple())->init();
    return this;
}

// Each pointer is nulled after release, so a second call releases nothing twice.
void CCore::dealloc() {
    for (auto& r : ripples) {
        if (r) r->release();
        r = nullptr;
    }
    if (circle) circle->release();
    circle = nullptr;
    if (particle) particle->release();
    particle = nullptr;
    for (auto& t : textures) {
        if (t) t->release();
        t = nullptr;
    }
}

// A quarter turn about the initial axis seeds both matrices, so the panels and the ball start in
// the same orientation. Clearing rot means nothing spins until setRot is called.
void CCore::initParam() {
    copy3(tables::f32(tables::kInitialAxis), axis_);
    std::memset(rot, 0, sizeof rot);
    float q[4];
    QUATRotAxisRad(q, axis_.data(), kHalfPi);
    MTXQuat(rotMtx[0], q);
    MTXQuat(rotMtx[1], q);
    copy3(tables::f32(tables::kPole0), poles[0]);
    copy3(tables::f32(tables::kPole1), poles[1]);
    copy3(tables::f32(tables::kPole2), poles[2]);
    copy3(tables::f32(tables::kPole3), poles[3]);
    // check compares against rpoles, so rpoles must be rebuilt whenever matrix 1 changes, as calc
    // also does.
    for (int k = 0; k < 4; ++k) MTXMultVec(rotMtx[1], poles[k].data(), rpoles[k].data());

    life_ = 0;
    size_ = sizeTarget = sizeShown = 0.85f;
    level_ = 1;
    // An enhancement start level above 1 is used, capped at 99, the same cap that levelUp applies.
    if (enh().start_level > 1) level_ = std::min(enh().start_level, 99);
    count = 0;
    catchFlash = 0;
    stat_ = 0;
    miss = 0;
    lifeBlink_ = -1;
    lifeAnim_ = 0;
    deadFade = 1;
    glow = 0.1f;
    shownScore = score = scoreStep = 0;
    if (const float* base = tables::f32(tables::kQuadrantColors)) {
        std::memcpy(colors, base, sizeof colors);
    } else {
        std::memset(colors, 0, sizeof colors);
    }
    // This must come after rotMtx[0] is set, because initPanel uses it for each panel's rpos. The
    // panel texture comes from init, so init must run first.
    buildPanels();
    pulse = twinkle = twinkleRate = 0;
}

// A negative argument leaves that value unchanged. calc multiplies the speed by the damping each
// tick, so speed 12 with damping 0.5 gives 6 on the next tick. Speeds above 12 degrees per tick
// are cut to 12.
void CCore::setRot(int channel, float speed, float damping) {
    if (channel < 0 || channel > 1) return;
    if (speed >= 0) rot[channel][0] = speed;
    if (damping >= 0) rot[channel][1] = damping;
    if (rot[channel][0] > 12) rot[channel][0] = 12;
}

int32_t CCore::getScore(int i) const {
    switch (i) {
    case 0: return shownScore;
    case 1: return score;
    case 2: return scoreStep;
    default: return 0;
    }
}

int32_t capScore(int64_t points) { return static_cast<int32_t>(std::clamp<int64_t>(points, 0, 99999)); }

// A gap of 12 or more moves in steps of one twelfth, so the displayed score catches up in about 12
// ticks: score 600 over shown 0 gives step 50. A gap of 11 or less, or a score below the displayed
// one, moves 1 per tick.
int32_t countUpStep(int32_t score, int32_t shown) {
    const int64_t diff = int64_t(score) - shown;
    return diff > 11 ? static_cast<int32_t>(diff / 12) : 1;
}

// The sum is taken in 64 bits before clamping, so a large addition cannot wrap a 32-bit score.
void CCore::addCapped(int64_t points) {
    score = capScore(int64_t(score) + points);
    scoreStep = countUpStep(score, shownScore);
}

void CCore::addScore(int32_t n) { addCapped(n); }

// With now, the value is stored as given and the display jumps to it with no count-up. Otherwise
// the value is capped and the display counts toward it.
void CCore::setScore(int32_t value, bool now) {
    if (now) {
        score = shownScore = value;
        scoreStep = 0;
        return;
    }
    score = capScore(value);
    scoreStep = countUpStep(score, shownScore);
}

void CCore::setLevel(int32_t level) { level_ = level; }

void CCore::setScale(float percent, bool now) {
    sizeTarget = ((percent / 100.0f) * 0.8f + 0.2f) * 0.85f;
    if (now) size_ = sizeShown = sizeTarget;
}

void CCore::gatherSaveInfo(CoreSaveInfo* info) const {
    info->stat = stat_;
    info->axis[0] = axis_.x;
    info->axis[1] = axis_.y;
    info->axis[2] = axis_.z;
    std::memcpy(info->rot, rot, sizeof rot);
    std::memcpy(info->rotMtx, rotMtx, sizeof rotMtx);
    info->life = life_;
    info->level = level_;
    info->score = score;
    info->count = count;
    info->miss = miss;
}

void CCore::restoreSaveInfo(const CoreSaveInfo* info) {
    // Only the three state bits mean anything; a word with none of them set
    // would leave the core neither refilling nor in play, for ever.
    stat_ = info->stat & (kActive | kLevelUp | kDead);
    axis_ = {info->axis[0], info->axis[1], info->axis[2]};
    std::memcpy(rot, info->rot, sizeof rot);
    std::memcpy(rotMtx, info->rotMtx, sizeof rotMtx);
    life_ = info->life;
    level_ = info->level;
    // The displayed score is set equal to the score, so a resumed run shows no count-up.
    score = shownScore = info->score;
    scoreStep = 0;
    count = info->count;
    miss = info->miss;
    // The level-up phase's timer is not saved: a run suspended inside it gets
    // a whole phase again, so the level-up ends as it would have.
    if (stat_ & kLevelUp) levelUpTimer = kLevelUpTicks;
}
