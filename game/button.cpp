// Text and picture buttons: fade-in, letter spin, blinking, touch test and bounce.
#include "game/button.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/data_tables.h"
#include "game/font.h"
#include "game/game_globals.h"
#include "game/gl.h"
#include "ios/apple_random.h"
#include "platform/gles/enhancements.h"
#include "platform/gles/shims.h"

namespace {
constexpr float kPi = 3.14159265358979f;
}

bool buttonHit(float cx, float cy, float width, float height, float x, float y, bool fixHitbox) {
    // The half-height is used vertically. Horizontally the full width is used unless fixHitbox
    // halves it: a 40-wide button accepts ±40 without the fix and ±20 with it.
    const float d = fixHitbox ? width / 2 : width;
    return std::fabs(x - cx) <= d && std::fabs(y - cy) <= height / 2;
}

CButton* CButton::initWithString(const char* text, float sz) {
    str = text;
    // The bounce arrays hold ten letters; a longer text shows its first ten.
    len = text ? static_cast<int32_t>(std::min<size_t>(std::strlen(text), kMaxChars)) : 0;
    // A random wait of 0 to 0.49 spreads out when the letter spins of different buttons start.
    spinWait = static_cast<float>(ios_random() % 50) / 100.0f;
    spin = 0;
    pos[0] = pos[1] = 0;
    size[0] = sz;
    // The letters are stacked vertically, one per sz step, so a 5-letter text at 20 is 20 wide and
    // 100 tall.
    size[1] = sz * static_cast<float>(len);
    return this;
}

CButton* CButton::initWithTexture(Texture2D* texture) {
    tex = texture;
    size[0] = texture ? texture->contentSize.width : 0.0f;
    size[1] = texture ? texture->contentSize.height : 0.0f;
    return this;
}

void CButton::dealloc() {
    tex = nullptr;
    str = nullptr;
}

void CButton::initParam() {
    // Only the active and touch flags are cleared here; alpha, blink and position keep their
    // values.
    active_ = 0;
    touchFlag = 0;
}

void CButton::setPosition(float x, float y) {
    // Moving a button also resets alpha to 0 and stops blinking, so the button fades in again.
    alpha_ = 0;
    blink = -1;
    pos[0] = x;
    pos[1] = y;
}

void CButton::activate() {
    active_ = 1;
    spinWait = 0;
    spin = 0;
    alpha_ = 0;
    blink = -1;
    std::fill(std::begin(bounce), std::end(bounce), 0.0f);
    std::fill(std::begin(bounceT), std::end(bounceT), 0.0f);
}

void CButton::deactivate(bool now) {
    active_ = 0;
    // deactivate(true) hides the button at once. Otherwise alpha starts at 0.5 and calc fades it
    // out in 5 ticks of 0.1.
    alpha_ = now ? 0.0f : 0.5f;
    std::fill(std::begin(bounce), std::end(bounce), 0.0f);
    std::fill(std::begin(bounceT), std::end(bounceT), 0.0f);
}

void CButton::setBlink() {
    alpha_ = 1;
    // A blink starts at full alpha with phase 0. calc adds 15 degrees per tick and draw hides the
    // button while the cosine is negative, giving a 24-tick cycle that is visible for half of it.
    blink = 0;
}

void CButton::setBound() {
    for (int i = 0; i < kMaxChars; ++i) {
        // Each letter gets an offset of 5 to 29, with its sign taken from bit 3 of a second random
        // number.
        const float offset = static_cast<float>(ios_random() % 25 + 5);
        const bool positive = (ios_random() & 8) != 0;
        bounce[i] = positive ? offset : -offset;
        bounceT[i] = 1;
    }
}

int CButton::check(float x, float y) {
    // Only the first hit after the finger enters starts a bounce. Leaving the button clears the
    // flag, so coming back bounces again.
    if (!buttonHit(pos[0], pos[1], size[0], size[1], x, y, enh().fix_button_hitbox)) {
        touchFlag = 0;
        return 0;
    }
    if (touchFlag == 1) return 1;
    touchFlag = 1;
    setBound();
    return 1;
}

void CButton::calc() {
    if (active_) {
        // min clamps alpha to exactly 1, which the equality test below depends on.
        if (alpha_ < 1) alpha_ = std::min(1.0f, alpha_ + 0.1f);
        if (alpha_ == 1) {
            if (blink >= 0) {
                blink = (blink + 15) % 360;
            } else if (!tex && len > 0) {
                // The spin cycle drains the wait by 0.05 per tick, then runs spin from 1 down to 0
                // in 0.05 steps, then draws a new random wait. Blinking and picture buttons skip
                // this cycle.
                if (spinWait > 0) {
                    spinWait = std::max(0.0f, spinWait - 0.05f);
                } else if (spin > 0) {
                    spin -= 0.05f;
                    if (spin < 0) {
                        spin = 0;
                        spinWait = static_cast<float>(ios_random() % 50) / 100.0f;
                    }
                } else {
                    int32_t next = static_cast<int32_t>(ios_random() % len);
                    // A repeat of the last letter is moved to the next letter, wrapping at len.
                    if (next == spinIndex) next = (next + 1) % len;
                    spinIndex = next;
                    spin = 1;
                    (void)ios_random();
                }
            }
        }
    } else {
        // An inactive button fades out by 0.1 per tick, and its bounces keep stepping until alpha
        // reaches 0.
        alpha_ = std::max(0.0f, alpha_ - 0.1f);
        if (alpha_ == 0) return;
    }
    for (int i = 0; i < kMaxChars; ++i) {
        if (bounceT[i] <= 0) continue;
        bounceT[i] -= 0.1f;
        // Each swing lasts 10 ticks, and the amplitude halves while it is above 4. A bounce of 20
        // goes 20, 10, 5, 2.5 and then stops.
        if (bounceT[i] <= 0) {
            if (std::fabs(bounce[i]) > 4) {
                bounce[i] /= 2;
                bounceT[i] = 1;
            } else {
                bounce[i] = 0;
                bounceT[i] = 0;
            }
        }
    }
}

void CButton::draw() {
    if (alpha_ == 0) return;
    if (blink >= 0 && std::cos(static_cast<float>(blink) * kPi / 180) < 0) return;
    if (tex) {
        uint8_t* colors = tables::u8(tables::kButtonColors);
        if (!colors) return;
        // The alpha of all eight table colours is set; entries 0 to 3 colour the base draw and
        // entries 4 to 7 (at byte 16) colour the touched overlay.
        for (int i = 0; i < 8; ++i) colors[4 * i + 3] = static_cast<uint8_t>(255.0f * alpha_);
        glPushMatrix();
        gles1::Disable(GL_DEPTH_TEST);
        gles1::Disable(GL_LIGHTING);
        gles1::Enable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
        const CGRect rect{{pos[0], pos[1]}, {size[0], size[1]}};
        tex->drawInRect(rect);
        if (touchFlag) {
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors + 16);
            tex->drawInRect(rect);
        }
        glPopMatrix();
        return;
    }
    if (!font || !str) return;
    gles1::Disable(GL_DEPTH_TEST);
    gles1::Disable(GL_LIGHTING);
    gles1::Enable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    if (const float* envColor = tables::f32(tables::kTextEnvColor)) glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, envColor);
    const float c = size[0];
    // The letter scale rises with alpha and overshoots by up to 10 halfway: for c = 20 at alpha
    // 0.5, m ≈ 14.1 + 10 = 24.1.
    const float m = std::sin(alpha_ * kPi / 2) * c + std::sin(alpha_ * kPi) * 10;
    for (int i = 0; i < len; ++i) {
        // A bouncing letter is shifted sideways by bounce·sin(bounceT·π), which returns to 0 at
        // the ends of each swing.
        const float x = bounceT[i] > 0 ? pos[0] + bounce[i] * std::sin(bounceT[i] * kPi) : pos[0];
        const float y = pos[1] + size[1] / 2 - c / 2 - static_cast<float>(i) * c;
        // Only the letter at spinIndex turns, by one full turn as spin runs from 1 to 0.
        font->setRot(i == spinIndex ? spin * 2 * kPi : 0.0f);
        const char one[2] = {str[i], '\0'};
        font->draw(x, y, 0, m, m, 0, touchFlag ? 3 : 7, alpha_, one);
    }
    // The rotation is reset so that later users of the shared font draw unrotated.
    font->setRot(0);
}
