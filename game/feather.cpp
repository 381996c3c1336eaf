// One feather of a touched chick: drifts off, turning and fading over 50 ticks.
#include <algorithm>
#include <cmath>

#include "game/data_tables.h"
#include "game/gl.h"
#include "game/hiyoko.h"
#include "ios/apple_random.h"
#include "platform/gles/shims.h"

namespace {
constexpr float kPi = 3.14159265358979f;
}

CFeather* CFeather::init() {
    tex = Texture2D::initWithImage("hane.png");
    return this;
}

void CFeather::dealloc() {
    if (tex) tex->release();
    tex = nullptr;
}

void CFeather::create(const Vec3& p, float a) {
    pos = p;
    // Speed per tick is 0.002 to 0.0219; a draw of 100 gives 0.012.
    const float d = static_cast<float>(ios_random() % 200) / 10000.0f + 0.002f;
    // The direction a is in radians, with sin on x and cos on y, so an a of 0 sends the feather
    // along +y.
    vel[0] = std::sin(a) * d;
    vel[1] = std::cos(a) * d;
    vel[2] = 0;
    angle = degToRad(static_cast<double>(ios_random() % 360));
    life = 1;
    spin = degToRad(static_cast<double>(ios_random() % 12 + 3));
}

void CFeather::calc() {
    // Written as !(life > 0) so that a not-a-number life also counts as finished.
    if (!(life > 0)) return;
    // s eases the drift as life falls: full speed at life 1, about 0.71 of it at 0.5.
    const float s = std::sin(life * kPi / 2);
    angle += spin;
    pos.x += 2 * vel[0] * s;
    pos.y += 2 * vel[1] * s;
    // After 50 ticks life is clamped to exactly 0, the value draw() tests for.
    life = std::max(0.0f, life - 0.02f);
    const float w = tex ? tex->contentSize.width : 0.0f;
    const float h = tex ? tex->contentSize.height : 0.0f;
    float t[16], sc[16], r[16];
    MTXTrans(t, pos.x, pos.y, pos.z);
    // Scaled by the picture's size in pixels times 0.01, so a 32-pixel picture spans 0.32 units; a
    // missing texture gives zero size.
    MTXScale(sc, 0.01f * w, 0.01f * h, 1);
    MTXConcat(t, sc, t);
    MTXRotRad(r, 'z', angle);
    MTXConcat(t, r, mtx);
}

void CFeather::draw() {
    if (life == 0) return;
    uint8_t* colors = tables::u8(tables::kFeatherColors);
    const float* quad = tables::f32(tables::kFeatherQuad);
    if (!colors || !quad || !tex) return;
    const float a = 255.0f * std::sin(life * kPi / 2);
    // The fade is written into the shared colour table just before this feather draws, so each
    // feather sets its own alpha; at life 0.5 the alpha is about 180.
    for (int i = 0; i < 4; ++i) colors[4 * i + 3] = static_cast<uint8_t>(a);
    gles1::Disable(GL_DEPTH_TEST);
    gles1::Disable(GL_LIGHTING);
    gles1::Enable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gles1::Enable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glVertexPointer(3, GL_FLOAT, 0, quad);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    glPushMatrix();
    glMultMatrixf(mtx);
    tex->draw();
    glPopMatrix();
}
