// The space chick: its launch timer, flight, sparkles, touch test and rocket.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core.h"
#include "game/counters.h"
#include "game/data_tables.h"
#include "game/game_globals.h"
#include "game/gl.h"
#include "game/hiyoko.h"
#include "game/sound_tables.h"
#include "ios/apple_random.h"
#include "ios/ns_timer.h"
#include "platform/gles/shims.h"

namespace {

// Not-a-number marks a screen position not yet projected; every comparison with it is false, so
// check() cannot match.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Binds the texture first so the clamp applies to it; only the s wrap is set.
Texture2D* loadClamped(const char* name) {
    Texture2D* t = Texture2D::initWithImage(name);
    glBindTexture(GL_TEXTURE_2D, t ? t->texName : 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    return t;
}

float widthOf(const Texture2D* t) { return t ? t->contentSize.width : 0.0f; }
float heightOf(const Texture2D* t) { return t ? t->contentSize.height : 0.0f; }

// h / w, or 0 for a picture that is not there (its sprite is skipped anyway).
float aspect(float w, float h) { return w > 0 ? h / w : 0.0f; }

}  // namespace

// Textures load before chickScale(), which needs the chick picture's size.
CHiyoko* CHiyoko::init(CCore* c) {
    chickTex = loadClamped("space_hiyoko(32pix).png");
    rocketTex = loadClamped("hiyoko_rocket.png");
    featherTex = Texture2D::initWithImage("hane.png");
    core = c;
    chickScale();
    for (auto& f : feathers) f = (new CFeather())->init();
    return this;
}

void CHiyoko::dealloc() {
    if (timer) timer->invalidate();
    timer = nullptr;
    for (auto& f : feathers) {
        if (f) f->release();
        f = nullptr;
    }
    for (Texture2D** t : {&chickTex, &rocketTex, &featherTex}) {
        if (*t) (*t)->release();
        *t = nullptr;
    }
}

void CHiyoko::chickScale() {
    // The x scale is 0.35 and y keeps the picture's proportions: a 32 by 64 picture gives 0.35 and
    // 0.7.
    MTXScale(spriteMtx, 0.35f, 0.35f * aspect(widthOf(chickTex), heightOf(chickTex)), 0.35f);
}

void CHiyoko::initParam() {
    const float* origin = tables::f32(tables::kChickOrigin);
    const float* nan = tables::f32(tables::kChickNaN);
    pos = origin ? Vec3{origin[0], origin[1], origin[2]} : Vec3{0, 0, 0};
    // No screen position exists until draw() projects one, so no touch matches before then.
    screenPos[0] = nan ? nan[0] : kNaN;
    screenPos[1] = nan ? nan[1] : kNaN;
    screenDepth = nan ? nan[2] : kNaN;
    // A launch planned in the previous run must not fire into this one.
    if (timer) timer->invalidate();
    timer = nullptr;
    state = 0;
    speed = 0.04f;
    alpha = 0;
    touchCount = 0;
}

void CHiyoko::setLaunch() {
    state = 2;
    // Starts off the right at x 5 with y from -1.5 to 1.49; screenPos[0] is reset so a stale
    // position cannot be touched before the next draw.
    pos = {5.0f, static_cast<float>(ios_random() % 300) / 100.0f - 1.5f, -1.0f};
    screenPos[0] = kNaN;
    speed = 0.04f;
    alpha = 1;
    chickScale();
    sparkleTimer = 0;
    sparkleCount = 0;
    for (auto& s : sparkles) s.alpha = 0;
}

void CHiyoko::becomeRocket() {
    state |= kRocketBit;
    // The rocket is scaled by its width relative to the chick's: a 64-pixel rocket with a 32-pixel
    // chick gives 0.7. The floor on the divisor keeps a missing chick picture from dividing by
    // zero.
    const float e = 0.35f * widthOf(rocketTex) / std::max(widthOf(chickTex), 1e-30f);
    const float ratio = aspect(widthOf(rocketTex), heightOf(rocketTex));
    MTXScale(spriteMtx, e, e * ratio, e);
}

void CHiyoko::touch() { becomeRocket(); }

void CHiyoko::calc() {
    switch (state) {
    // State 0 plans a launch 120 to 179.9 seconds ahead while the core lives; state 1 waits for
    // it, and a death meanwhile cancels the timer and returns to 0.
    case 0:
        if (!core->isDead()) {
            state = 1;
            const double seconds = static_cast<double>(ios_random() % 600) / 10.0 + 120.0;
            // The run loop frees a fired one-shot timer, so the chick forgets it first.
            timer = NSTimer::scheduledTimerWithTimeInterval(seconds, [this] {
                timer = nullptr;
                setLaunch();
            }, false);
        }
        break;
    case 1:
        if (core->isDead()) {
            if (timer && timer->valid) timer->invalidate();
            state = 0;
        }
        break;
    default:
        break;
    }
    // Flying at 0.04 a tick takes 250 ticks from x 5 to -5. Every third tick a sparkle goes into
    // the first free slot; if none is free the timer keeps counting and retries each tick.
    if (state == 2) {
        if (core->isDead()) {
            // A death mid-flight turns the chick into a rocket.
            becomeRocket();
        } else {
            pos.x -= speed;
            if (pos.x < -5) {
                state = 0;
                alpha = 0;
            } else if (++sparkleTimer > 2) {
                for (auto& s : sparkles) {
                    if (s.alpha == 0) {
                        s.pos = {pos.x + 0.2f, pos.y - 0.1f, pos.z};
                        s.alpha = 0.8f;
                        sparkleTimer = 0;
                        break;
                    }
                }
            }
        }
    }
    if (state & kRocketBit) {
        pos.x -= speed;
        if (pos.x < -5) {
            state = 0;
            alpha = 0;
        } else {
            // The rocket accelerates by 0.015 a tick, up to 1.
            speed = std::min(1.0f, speed + 0.015f);
        }
    }
    // A sparkle starting at 0.8 fades by 0.06 a tick and stays visible for 13 ticks; the count is
    // rebuilt each tick for draw().
    sparkleCount = 0;
    for (auto& s : sparkles) {
        if (s.alpha > 0) {
            s.alpha -= 0.06f;
            if (s.alpha <= 0) {
                s.alpha = 0;
            } else {
                ++sparkleCount;
            }
        }
    }
    // Feathers advance each tick whatever the chick's state.
    for (auto* f : feathers) f->calc();
}

int CHiyoko::check(float x, float y) {
    if (state != 2) return 0;
    // Only away from the core: the xy distance from the origin must exceed core->size(), and the
    // negated form also rejects not-a-number.
    if (!(std::sqrt(pos.x * pos.x + pos.y * pos.y) > core->size())) return 0;
    // Written so that a not-a-number position never matches.
    const bool inX = x >= screenPos[0] - 50 && x <= screenPos[0] + 50;
    const bool inY = y >= screenPos[1] - 50 && y <= screenPos[1] + 50;
    if (!(inX && inY)) return 0;
    becomeRocket();
    // Saturates at the largest int32 instead of wrapping.
    touchCount = countUp(touchCount);
    // Speed 0 makes the rocket start from rest.
    speed = 0;
    float a = static_cast<float>(ios_random() % 360);
    // Feathers burst 2π/3 radians apart from a random start, each passed to create() as its
    // direction.
    for (auto* f : feathers) {
        f->create(pos, a);
        a += 2.0f * 3.14159265f / 3.0f;
    }
    if (sfx) sfx->play(sound::kChickRocket);
    return 1;
}

void CHiyoko::draw() {
    if (alpha > 0) {
        uint8_t* colors = tables::u8(tables::kChickColors);
        const float* quad = tables::f32(tables::kChickQuad);
        Texture2D* tex = (state & kRocketBit) ? rocketTex : chickTex;
        if (colors && quad && tex) {
            gles1::Disable(GL_LIGHTING);
            gles1::Disable(GL_DEPTH_TEST);
            gles1::Disable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisableClientState(GL_NORMAL_ARRAY);
            gles1::Enable(GL_TEXTURE_2D);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            // The chick's alpha is written into the shared colour table on each draw.
            for (int i = 0; i < 4; ++i) colors[4 * i + 3] = static_cast<uint8_t>(255.0f * alpha);
            glVertexPointer(3, GL_FLOAT, 0, quad);
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
            glPushMatrix();
            float t[16];
            MTXTrans(t, pos.x, pos.y, pos.z);
            // The sprite matrix is concatenated after the translation, so its scale acts before
            // the move to pos.
            MTXConcat(t, spriteMtx, t);
            glMultMatrixf(t);
            tex->draw();
            glPopMatrix();
        }
    }
    if (sparkleCount > 0) {
        if (uint8_t* color = tables::u8(tables::kSparkleColor)) {
            gles1::Disable(GL_LIGHTING);
            gles1::Disable(GL_DEPTH_TEST);
            gles1::Enable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            glDisableClientState(GL_NORMAL_ARRAY);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            gles1::Disable(GL_TEXTURE_2D);
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, color);
            gles1::PointSize(4);
            for (const auto& s : sparkles) {
                if (!(s.alpha > 0)) continue;
                // One 4-pixel point per live sparkle, with the shared colour's alpha rewritten
                // before each.
                color[3] = static_cast<uint8_t>(255.0f * s.alpha);
                glVertexPointer(3, GL_FLOAT, 0, &s.pos);
                glDrawArrays(GL_POINTS, 0, 1);
            }
        }
    }
    for (auto* f : feathers) f->draw();
    // Projected only while flying, from the matrices current at this draw.
    if (state == 2) {
        float p[16], mv[16], m[16];
        glGetFloatv(GL_PROJECTION_MATRIX, p);
        glGetFloatv(GL_MODELVIEW_MATRIX, mv);
        // Full 4x4 product: the projection's last row is not (0, 0, 0, 1).
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                m[4 * c + r] = p[r] * mv[4 * c] + p[4 + r] * mv[4 * c + 1] + p[8 + r] * mv[4 * c + 2] +
                               p[12 + r] * mv[4 * c + 3];
        float clip[4];
        for (int r = 0; r < 4; ++r) clip[r] = m[r] * pos.x + m[4 + r] * pos.y + m[8 + r] * pos.z + m[12 + r];
        int viewport[4] = {0, 0, 0, 0};
        gles1::GetIntegerv(GL_VIEWPORT, viewport);
        // Normalized coordinates times half the viewport give pixels from the viewport centre,
        // with no origin added: an x/w of 0.5 on a 480-wide viewport gives 120; check() compares
        // touches in this frame.
        screenPos[0] = clip[0] / clip[3] * static_cast<float>(viewport[2]) * 0.5f;
        screenPos[1] = clip[1] / clip[3] * static_cast<float>(viewport[3]) * 0.5f;
        screenDepth = clip[2] / clip[3];
    }
}
