// The core's tick and its rules: spin, life, level-up, death, catches and misses.
#include <algorithm>
#include <cmath>

#include "game/core.h"
#include "game/counters.h"
#include "game/data_tables.h"
#include "game/game_globals.h"
#include "game/sound_tables.h"
#include "ios/apple_random.h"
#include "platform/gles/enhancements.h"

namespace {

// With a null sfx, as in the launcher background, effects are silent.
void playEffect(int n) {
    if (sfx) sfx->play(n);
}

}  // namespace

void CCore::calc() {
    // The life step branches on the state at the start of the tick. A level-up or death raised in
    // this tick therefore takes effect on the next one.
    const uint32_t stat0 = stat_;
    const bool dead = isDead();

    // 1. Spin.
    float r[16];
    // The panels stop turning once dead. The ball keeps turning at a fifth of channel 1's speed:
    // 10 degrees per tick turns it 2.
    if (!dead) {
        MTXRotAxisRad(r, axis_.data(), degToRad(rot[0][0]));
        MTXConcat(r, rotMtx[0], rotMtx[0]);
    }
    MTXRotAxisRad(r, axis_.data(), degToRad(0.2f * rot[1][0]));
    MTXConcat(r, rotMtx[1], rotMtx[1]);
    for (int k = 0; k < 4; ++k) MTXMultVec(rotMtx[1], poles[k].data(), rpoles[k].data());

    // 2. Panels.
    calcStars();

    // 3. Damping.
    if (rot[0][0] > 0 && !dead) rot[0][0] *= rot[0][1];
    if (rot[1][0] > 0) rot[1][0] *= rot[1][1];

    // 4. Quadrant colours return to their base.
    if (const float* base = tables::f32(tables::kQuadrantColors)) {
        for (int q = 0; q < 4; ++q) {
            float* c = &colors[q].r;
            for (int i = 0; i < 3; ++i) {
                // A channel above its base drops 0.04 per tick and stops at the base. A miss's
                // full white over a base of 0.2 takes 20 ticks to fade.
                if (c[i] > base[4 * q + i]) c[i] = std::max(base[4 * q + i], c[i] - 0.04f);
            }
        }
    }

    // 5. Life.
    if (stat0 == 0) {
        // State 0 refills 1.2 per tick, so 0 reaches 30 in 25 ticks. The sound plays when life
        // crosses 10, 20 and 30, and at 30 the core becomes active with life held at 30.
        const float old = life_;
        life_ += 1.2f;
        if (life_ >= 30) {
            stat_ = kActive;
            life_ = 30;
            if (old < 30) playEffect(sound::kLifeUp);
        } else if ((old < 10 && life_ >= 10) || (old >= 10 && old < 20 && life_ >= 20)) {
            playEffect(sound::kLifeUp);
        }
    } else if (stat0 & kLevelUp) {
        // After 30 ticks of level-up, stat and life go to 0, so the gauge refills before play
        // resumes.
        levelUpTimer -= 1;
        if (levelUpTimer <= 0) {
            stat_ = 0;
            life_ = 0;
        }
    } else if (!(stat0 & kDead)) {
        // Life of exactly 100 or exactly 0 triggers neither branch.
        if (life_ > 100) {
            levelUp();
        } else if (life_ < 0) {
            die();
        }
    }

    // 6. The empty-gauge alarm.
    if (sfx) {
        // The alarm sounds only while the core is active, alive and at life 0 or below. It stops
        // as soon as any of these fails.
        const bool alarm = isActive() && !isDead() && !(life_ > 0);
        const bool playing = sfx->isPlaying(sound::kAlarm);
        if (alarm && !playing) sfx->play(sound::kAlarm);
        if (!alarm && playing) sfx->stop(sound::kAlarm);
    }

    // 7-8. Halo flash and gauge animation.
    catchFlash = std::max(0.0f, catchFlash - 0.03f);
    // At full life, lifeBlink cycles from 0 to 19. Otherwise it is −1, and lifeAnim climbs to 8
    // while life is 0 or below until check resets it.
    if (life_ >= 100) {
        lifeBlink_ = (lifeBlink_ + 1) % 20;
    } else {
        if (life_ <= 0) lifeAnim_ = std::min(8, lifeAnim_ + 1);
        lifeBlink_ = -1;
    }

    // 9. Halo pulse.
    twinkle -= twinkleRate;
    if (twinkle <= 0) {
        twinkle = 1;
        // ios_random() % 100 gives 0 to 99. pulse therefore lies in 0.2 to 0.695 and twinkleRate
        // in 0.01 to 0.01495, so one pulse lasts about 67 to 100 ticks.
        pulse = static_cast<float>(ios_random() % 100) / 200.0f + 0.2f;
        twinkleRate = static_cast<float>(ios_random() % 100) / 200.0f / 100.0f + 0.01f;
    }

    // 10. Struck panels settle.
    for (auto& p : panels) {
        if (p.stat == 2 || p.stat == 3) p.stat = 1;
    }

    // 11. Glow.
    if (isDead()) {
        // After death, glow falls 0.01 per tick, so die's 1.0 takes 100 ticks. A negative touch_
        // counts up to 0 and holds glow meanwhile. A positive touch_ raises glow toward 0.5. Zero
        // eases it back to 0.1.
        deadFade = std::max(0.0f, deadFade - 0.01f);
        glow = std::max(0.0f, glow - 0.01f);
    } else if (touch_ < 0) {
        touch_ += 1;
    } else if (touch_ > 0) {
        if (glow < 0.5f) glow = std::min(0.5f, glow + 0.1f);
    } else if (glow > 0.1f) {
        glow = std::max(0.1f, glow - 0.04f);
    } else if (glow < 0.1f) {
        glow = std::min(0.1f, glow + 0.075f);
    }

    // 12. The displayed score counts toward the score.
    if (shownScore < score) {
        // The sum is taken in 64 bits and clamped at the score, so the last step cannot overshoot
        // it.
        shownScore = static_cast<int32_t>(std::min<int64_t>(int64_t(shownScore) + scoreStep, score));
    } else if (shownScore > score) {
        shownScore = static_cast<int32_t>(std::max<int64_t>(int64_t(shownScore) - scoreStep, score));
    }

    // 13. Ripples.
    for (auto* rp : ripples) {
        if (rp) rp->calc();
    }
}

void CCore::startRipples(int n) {
    // Ripple k moves at 0.01·(k + 1), from 0.01 for the first to 0.05 for the fifth. n is capped
    // at five.
    for (int k = 0; k < n && k < kRipples; ++k) {
        if (ripples[k]) ripples[k]->create(0.01f * static_cast<float>(k + 1), 255, 255, 255);
    }
}

void CCore::levelUp() {
    life_ = 100;
    stat_ |= kLevelUp;
    // A run with misses clears them and gets three ripples and no bonus. A clean run gets ten
    // times the level's catch score and five ripples. Either way the level is capped at 99.
    if (miss != 0) {
        miss = 0;
        playEffect(sound::kLevelUp);
        startRipples(3);
    } else {
        addCapped(int64_t(tables::scoreFor(level_)) * 10);
        playEffect(sound::kLevelUpNoMiss);
        startRipples(5);
    }
    levelUpTimer = kLevelUpTicks;
    level_ = std::min(level_ + 1, 99);
}

void CCore::die() {
    playEffect(sound::kGameOver);
    glow = enh().reduce_flashing ? 0.37f : 1.0f;
    stat_ |= kDead;
    for (auto& p : panels) {
        if (p.stat == 0) continue;
        p.flyPos = p.pos;
        // Each axis of the velocity is the panel's direction times 0 to 99 over 1500, so at most
        // 0.066 per tick. The three draws after it are discarded, which shifts the values later
        // panels get.
        p.flyVel.x = p.pos.x * static_cast<float>(ios_random() % 100) / 1500.0f;
        p.flyVel.y = p.pos.y * static_cast<float>(ios_random() % 100) / 1500.0f;
        p.flyVel.z = p.pos.z * static_cast<float>(ios_random() % 100) / 1500.0f;
        for (int i = 0; i < 3; ++i) (void)ios_random();
        p.spinAxis = p.rpos;
        p.spin = 0;
        // Spin speed is 3 to 8 degrees per tick, stored in radians. The spin axis is where the
        // panel faced at death.
        p.spinSpeed = static_cast<float>(degToRad(static_cast<double>(ios_random() % 6 + 3)));
        MTXTrans(p.mtx, p.flyPos.x, p.flyPos.y, p.flyPos.z);
        MTXMultVec(rotMtx[0], p.pos.data(), p.rpos.data());
    }
}

int CCore::check(const float* position, uint32_t type) {
    // The point touches the core when size_ exceeds its distance from the centre minus 0.02. The
    // quadrant comes from two pole comparisons: nearer pole 0 than pole 1 and nearer pole 2 than
    // pole 3 gives quadrant 2.
    const float m = VECMag(position) - 0.02f;
    float d[4];
    for (int k = 0; k < 4; ++k) d[k] = VECDistance(position, rpoles[k].data());
    const bool sideA0 = d[0] <= d[1];
    const bool sideB2 = d[2] <= d[3];
    int q;
    if (sideA0) {
        q = sideB2 ? 2 : 0;
    } else {
        q = sideB2 ? 1 : 3;
    }
    const bool red = type == 1;
    // Type 1 owns quadrants 0 and 1, and any other type owns 2 and 3.
    const bool own = red ? q < 2 : q >= 2;
    if (size_ <= m) return own ? 1 : 0;
    if (own) {
        addCapped(tables::scoreFor(level_));
        life_ += 10;
        count = countUp(count);
        catchFlash = 1;
        lifeAnim_ = 0;
        return 3;
    }
    // A miss costs 10 life: life 5 goes to −5, and calc then calls die on an active core. With
    // infinite_life the result is held at 0.
    life_ -= 10;
    if (enh().infinite_life && life_ < 0) life_ = 0;
    float* c = &colors[q].r;
    if (enh().reduce_flashing) {
        const float* base = tables::f32(tables::kQuadrantColors);
        for (int i = 0; i < 3; ++i) {
            const float b = base ? base[4 * q + i] : 0.0f;
            // With reduce_flashing, the quadrant moves only 30 percent of the way from its base
            // toward white: base 0.2 becomes 0.44.
            c[i] = b + (1.0f - b) * 0.3f;
        }
        glow = std::max(glow, 0.22f);
    } else {
        c[0] = c[1] = c[2] = 1;
        glow = 0.5f;
    }
    miss = countUp(miss);
    lifeAnim_ = 0;
    return 2;
}
