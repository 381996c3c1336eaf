// The game-over sheet: fade in, slide in, type the lines, close to the title or a new game.
#include "game/gameover.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/data_tables.h"
#include "game/font.h"
#include "game/game_globals.h"
#include "game/gl.h"
#include "game/sound_tables.h"
#include "ios/apple_random.h"
#include "platform/gles/shims.h"

namespace {
constexpr float kPi = 3.14159265358979f;
}

CGameover* CGameover::init() {
    tex = Texture2D::initWithImage("title.png");
    alpha = 0;
    slide = 0;
    return this;
}

void CGameover::dealloc() {
    if (tex) tex->release();
    tex = nullptr;
}

// The two closing steps start from full alpha so that calc() fades them out over about 25 ticks.
void CGameover::activate(uint32_t s) {
    step_ = s;
    if (s == kToTitle || s == kToGame) alpha = 1;
}

int CGameover::calc() {
    switch (step_) {
    // The fade-in only raises alpha, 0.04 a tick and 25 ticks to reach 1; leaving this step takes
    // an activate() call.
    case kFadeIn:
        alpha = std::min(1.0f, alpha + 0.04f);
        break;
    case kSlideIn:
        // Seventeen ticks reach 1.02, which is clamped to 1 so that draw() can test for exactly 1.
        slide += 0.06f;
        if (slide >= 1) {
            slide = 1;
            step_ = kTyping;
        }
        break;
    case kTyping:
        // One line types at a time. A positive delay counts down, then the character appears on
        // the next tick with a sound; a negative one counts up and the character appears silently
        // on reaching 0. Delay 7 takes 8 ticks and delay -25 takes 25. Delays are used up, so a
        // line types once per setScore().
        if (lineIndex <= 3) {
            GameoverLine& line = lines[lineIndex];
            if (line.cursor < line.length) {
                int32_t& delay = line.delay[line.cursor];
                if (delay > 0) {
                    delay -= 1;
                } else if (delay < 0) {
                    delay += 1;
                    if (delay == 0) line.cursor += 1;
                } else {
                    line.cursor += 1;
                    if (sfx) sfx->play(sound::kText);
                }
            }
            if (line.cursor >= line.length) lineIndex += 1;
        } else if (++holdTicks > 10) {
            step_ = kDone;
            return -1;
        }
        break;
    case kToTitle:
    case kToGame:
        alpha -= 0.04f;
        if (alpha <= 0) {
            // Resetting alpha and slide readies the sheet for its next showing.
            const int result = step_ == kToTitle ? 1 : 2;
            alpha = 0;
            slide = 0;
            step_ = kHidden;
            return result;
        }
        break;
    default:
        break;
    }
    return 0;
}

void CGameover::draw(CGRect rect) {
    if (step_ == kHidden) return;
    const float h = rect.size.height;
    // While closing to the title the sheet moves by h·sin((1-alpha)π/2): not at all at alpha 1, a
    // full height at 0. The matrix pushed here is popped at the end under the same test.
    if (step_ == kToTitle) {
        glPushMatrix();
        glTranslatef(0, -h * std::sin((1 - alpha) * kPi / 2), 0);
    }
    gles1::Disable(GL_DEPTH_TEST);
    gles1::Disable(GL_LIGHTING);
    // Blending is on only before the slide begins, so the alpha given to the title text shows only
    // during the fade-in.
    if (slide == 0) {
        gles1::Enable(GL_BLEND);
    } else {
        gles1::Disable(GL_BLEND);
    }
    gles1::Disable(GL_TEXTURE_2D);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    const float* panels = tables::f32(tables::kSheetPanels);
    const uint8_t* colors = tables::u8(tables::kSheetColors);
    // Panel k takes 12 floats, 4 vertices of 3, and 16 colour bytes.
    auto drawPanel = [&](int k) {
        if (!panels || !colors) return;
        glVertexPointer(3, GL_FLOAT, 0, panels + 12 * k);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors + 16 * k);
        glDrawArrays(GL_TRIANGLE_STRIP, 4 * 0, 4);
    };
    // The enum order makes this true for each step from the slide on, the closing steps included.
    if (step_ >= kSlideIn) drawPanel(0);

    gles1::Enable(GL_TEXTURE_2D);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (font) font->draw(125.5f * std::sin(slide * kPi / 2), 100.5f, 0, 25, 25, 0, 7, alpha, "GAME OVER");

    if (step_ >= kTyping) {
        gles1::Disable(GL_BLEND);
        gles1::Disable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        drawPanel(1);
        drawPanel(2);
        gles1::Enable(GL_TEXTURE_2D);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }

    if (slide == 1.0f) {
        for (int j = 0; j < 4; ++j) {
            GameoverLine& line = lines[j];
            if (line.cursor <= 0) continue;
            char shown[GameoverLine::kChars];
            const int n = std::min(line.cursor, GameoverLine::kChars - 1);
            for (int i = 0; i < n; ++i) {
                // Each shown character is a random letter for its first 8 draws, counted per draw
                // rather than per tick; a draw of 26 gives '[', which the font skips, leaving a
                // gap.
                if (line.scramble[i] > 0) {
                    line.scramble[i] -= 1;
                    shown[i] = static_cast<char>('A' + ios_random() % 27);
                } else {
                    shown[i] = line.text[i];
                }
            }
            shown[n] = '\0';
            if (font)
                font->draw(66.0f - 45.0f * static_cast<float>(j), -h / 2 - 10 + 25.0f * static_cast<float>(line.length),
                           0, 25, 25, 0, 7, 1, shown);
        }
    }

    if (step_ == kToTitle) {
        // The title picture is drawn one height above the rect inside the moved matrix, so it
        // slides into place as the sheet leaves.
        if (tex) tex->drawInRect({{rect.origin.x, rect.origin.y + h}, rect.size});
        glPopMatrix();
    }
}
