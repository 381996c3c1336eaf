// One meteor: launch, flight toward the core, judgement, and its catch or shatter.
#include <algorithm>
#include <cmath>

#include "game/core.h"
#include "game/data_tables.h"
#include "game/game_globals.h"
#include "game/meteos.h"
#include "game/sound_tables.h"
#include "ios/apple_random.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Maps ios_random() onto -0.5 to 0.499 in steps of 0.001: a draw of 0 gives -0.5 and 750 gives
// 0.25. Casting to long before subtracting keeps draws under 500 negative.
float centred() { return static_cast<float>(static_cast<long>(ios_random() % 1000) - 500) / 1000.0f; }

}  // namespace

// Builds the circle, one shard per debris slot and the ripple; dealloc releases all of them.
CMeteoOne* CMeteoOne::init(CCore* c) {
    core = c;
    circle = (new CCircle())->init();
    for (auto& d : debris) d = new CDebris();
    ripple = new CRipple();
    ripple->CCircline::init();
    return this;
}

// Each pointer is nulled after release, so a second dealloc releases nothing twice.
void CMeteoOne::dealloc() {
    for (auto& d : debris) {
        if (d) d->release();
        d = nullptr;
    }
    if (ripple) ripple->release();
    ripple = nullptr;
    if (circle) circle->release();
    circle = nullptr;
}

// Takes the first three entries of t in CMeteos' order (blue, red, crash sprite); they stay owned
// by CMeteos.
void CMeteoOne::settexture(Texture2D* const* t) {
    for (int i = 0; i < 3; ++i) textures[i] = t[i];
}

// Parks the meteor and clears its shards so nothing from an earlier run is drawn or updated.
void CMeteoOne::initParam() {
    stat_ = kIdle;
    fade = 0;
    for (auto* d : debris) d->setStat(0);
}

void CMeteoOne::reset() {
    stat_ = kFlying;
    // The start lies on the launch angle: radian_ 0 gives (0, 1, 1), which is normalised and
    // scaled to (0, 3.54, 3.54), five units from the origin.
    pos_ = {std::sin(radian_), std::cos(radian_), 1.0f};
    VECNormalize(pos_.data(), pos_.data());
    pos_ = {pos_.x * 5, pos_.y * 5, pos_.z * 5};
    dist_ = 5;
    const float flight = tables::meteoParam(core->level()).flight;
    // Each flying tick moves 2 × spd_. A flight time of 3 gives spd_ 0.02 and steps of 0.04, and a
    // flight time of 6 halves both.
    spd_ = 0.02f / (flight / 3.0f);
    axis.x = centred();
    axis.y = centred();
    axis.z = centred();
    // Three draws of exactly 500 would leave no axis to spin about.
    if (axis.x == 0 && axis.y == 0 && axis.z == 0) axis.y = 1;
    VECNormalize(axis.data(), axis.data());
    rot[0] = 0;
    // The spin per tick is a random 6 to 14 degrees, stored in radians.
    rot[1] = degToRad(static_cast<double>(ios_random() % 9 + 6));
    rot[2] = 0.20943952f;
    size = 0.2f;
    fade = 0;
    // blink 90 puts the cursor pulse at its peak, because sin 90° is 1.
    blink = 90;
}

void CMeteoOne::shatter() {
    // fade 1 starts the crash sprite at full alpha, and every shard starts from the meteor's
    // current position.
    fade = 1;
    for (auto* d : debris) d->create(pos_);
}

void CMeteoOne::calc() {
    switch (stat_) {
    case kIdle:
        return;
    case kLaunching:
        // Until the core is active and alive the meteor stays launching; the break still runs the
        // matrix, shard and ripple updates below.
        if (!(core->isActive() && !core->isDead())) break;
        reset();
        // reset() has already made the meteor flying, so it is judged in the same tick it appears.
        [[fallthrough]];
    case kFlying: {
        // A result of 3 catches and 2 misses. Any other result keeps the meteor flying unless the
        // core stops, levels up or dies, and a result of 1 holds the cursor pulse at its peak.
        const int r = core->check(pos_.data(), type_);
        if (r == 3) {
            stat_ = kCaught;
            blink = 90;
            // The ripple appears only while the core's life is at most 100, in a colour chosen by
            // type.
            if (core->life() <= 100) ripple->create(0.02f, type_ == 1 ? 218 : 65, 0, type_ == 1 ? 61 : 214);
            if (sfx) sfx->play_position(sound::kOkHit, pos_);
        } else if (r == 2) {
            stat_ = kMissed;
            shatter();
            if (sfx) sfx->play_position_volume(sound::kNgHit, pos_, 0.5f);
            // The pulse phase advances 24 degrees a tick and wraps at 360, so one pulse lasts 15
            // ticks.
            blink = (blink + 24) % 360;
        } else if (!core->isActive() || core->isLevelUp() || core->isDead()) {
            stat_ = kShattered;
            shatter();
            blink = r == 1 ? 90 : (blink + 24) % 360;
        } else {
            // Moves inward along the same direction: a distance of 5 with spd_ 0.02 becomes 4.96.
            dist_ = VECMag(pos_.data()) - 2 * spd_;
            VECNormalize(pos_.data(), pos_.data());
            pos_ = {pos_.x * dist_, pos_.y * dist_, pos_.z * dist_};
            rot[0] += rot[1];
            rot[2] += kPi / 30;
            blink = r == 1 ? 90 : (blink + 24) % 360;
        }
        break;
    }
    case kCaught:
        rot[0] += rot[1];
        rot[2] += kPi / 30;
        // Starting from 0.2 and shrinking 0.015 a tick, size reaches zero after 14 ticks. The
        // meteor goes idle only once the ripple's alpha is also zero, so the ripple can finish.
        size -= 0.015f;
        if (size <= 0) {
            size = 0;
            if (ripple->color().a == 0) {
                stat_ = kIdle;
                return;
            }
        }
        break;
    case kShattered:
    case kMissed:
        // Starting from 1, the crash fades out in 25 ticks. The meteor goes idle only when every
        // shard has also stopped.
        fade -= 0.04f;
        if (fade <= 0) {
            fade = 0;
            const bool shardsGone = std::all_of(std::begin(debris), std::end(debris),
                                                [](const CDebris* d) { return d->stat() == 0; });
            if (shardsGone) {
                stat_ = kIdle;
                return;
            }
        }
        break;
    default:
        // A state the game never sets (from a damaged save) is left alone.
        return;
    }
    // Each state that breaks out of the switch refreshes its matrices, its flying shards and its
    // ripple here.
    updateMatrices();
    for (auto* d : debris) {
        if (d->stat() == 1) d->calc();
    }
    ripple->calc();
}

void CMeteoOne::updateMatrices() {
    float t[16], s[16], r[16];
    MTXTrans(t, pos_.x, pos_.y, pos_.z);
    MTXScale(s, size, size, size);
    // cubeMtx applies rot[0] about axis, then size, then the position.
    MTXConcat(t, s, cubeMtx);
    MTXRotAxisRad(r, axis.data(), rot[0]);
    MTXConcat(cubeMtx, r, cubeMtx);
    // The crash sprite's scale swells and shrinks with fade: it is 1.2 at fade 1 and at fade 0,
    // and 2.4 at fade 0.5.
    const float e = (std::sin(fade * kPi) * 6 + 6) * 0.2f;
    MTXScale(s, e, e, e);
    MTXConcat(t, s, crashMtx);

    const float coreSize = core->size();
    // While the meteor is inside the core, the cursor keeps its last corners.
    if (VECMag(pos_.data()) < coreSize) return;
    Vec3 q;
    VECNormalize(pos_.data(), q.data());
    // The cursor sits just above the surface: a core size of 1 puts it 0.98 from the origin.
    const float lift = 0.85f * coreSize + 0.13f;
    q = {q.x * lift, q.y * lift, q.z * lift};
    const float* up = tables::f32(tables::kCursorUp);
    const float* origin = tables::f32(tables::kCursorOrigin);
    const float upDefault[3] = {0, 1, 0}, originDefault[3] = {0, 0, 0};
    Vec3 tangent;
    // Missing table entries fall back to an up vector of (0, 1, 0) and the origin.
    VECGetVertical(up ? up : upDefault, origin ? origin : originDefault, q.data(), tangent.data());
    VECNormalize(tangent.data(), tangent.data());
    Vec3 u, v;
    // v trails u by a quarter turn about q, so ±u and ±v give a four-point diamond of half-width
    // 0.12 that turns with rot[2].
    MTXRotAxisRad(r, q.data(), rot[2]);
    MTXMultVec(r, tangent.data(), u.data());
    MTXRotAxisRad(r, q.data(), rot[2] - kPi / 2);
    MTXMultVec(r, tangent.data(), v.data());
    VECNormalize(v.data(), v.data());
    cursor[0] = {q.x - 0.12f * u.x, q.y - 0.12f * u.y, q.z - 0.12f * u.z};
    cursor[1] = {q.x + 0.12f * v.x, q.y + 0.12f * v.y, q.z + 0.12f * v.z};
    cursor[2] = {q.x + 0.12f * u.x, q.y + 0.12f * u.y, q.z + 0.12f * u.z};
    cursor[3] = {q.x - 0.12f * v.x, q.y - 0.12f * v.y, q.z - 0.12f * v.z};
    // The repeated first corner closes the outline, which is drawn as a five-point line strip.
    cursor[4] = cursor[0];
    // The cursor brightens as the meteor nears it: at 5 units or more it is invisible, and at 4
    // units its alpha is 0.2.
    cursorAlpha = std::max(0.0f, 1.0f - VECDistance(pos_.data(), q.data()) / 5.0f);
}

// radian_, fade and blink are not saved; CMeteos::restoreSaveInfo puts this record back only for
// flying meteors.
void CMeteoOne::gatherSaveInfo(MeteoSaveInfo* info) const {
    info->stat = stat_;
    info->type = type_;
    info->dist = dist_;
    info->spd = spd_;
    info->pos[0] = pos_.x;
    info->pos[1] = pos_.y;
    info->pos[2] = pos_.z;
    info->axis[0] = axis.x;
    info->axis[1] = axis.y;
    info->axis[2] = axis.z;
    for (int i = 0; i < 3; ++i) info->rot[i] = rot[i];
    info->size = size;
}
