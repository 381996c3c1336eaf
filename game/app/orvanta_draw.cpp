// The app delegate's frame: the 3D scene under the perspective camera, then
// the 2D layer of score, level, life gauge, title, best totals, game-over
// sheet, buttons and the PAUSED overlay.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/app/orvanta.h"
#include "game/button.h"
#include "game/core.h"
#include "game/gameover.h"
#include "game/gl.h"
#include "game/hiyoko.h"
#include "game/meteos.h"
#include "game/texture2d.h"
#include "game/title.h"
#include "ios/data_window.h"
#include "platform/gles/shims.h"

namespace {

// The addresses below are handed to at() and used as they stand; kHiHighlight sits 16 bytes past
// kHiColors, which is one more set of four RGBA byte colours, one per quad corner.
constexpr float kPi = 3.14159265358979f;
constexpr unsigned kPausedColors = 0x1F898;
constexpr unsigned kScoreColors = 0x1F8A8;
constexpr unsigned kScoreQuad = 0x1F8B8;
constexpr unsigned kLevelColors = 0x1F8E8;
constexpr unsigned kLevelQuad = 0x1F8F8;
constexpr unsigned kHiColors = 0x1F928;
constexpr unsigned kHiHighlight = 0x1F928 + 16;
constexpr unsigned kHiQuad = 0x1F948;
constexpr unsigned kCameraTarget = 0x21924;
constexpr unsigned kScreenQuad = 0x17D18;

// Turns one of the addresses above into a pointer through OVDATA; of the frame's callers, only
// draw() checks the result, using the origin when the camera target comes back null.
const void* at(unsigned address) { return OVDATA(address); }

// A null texture binds name 0, so the draws that follow run untextured instead of reading through
// the null pointer.
void bindTexture(const Texture2D* t) { glBindTexture(GL_TEXTURE_2D, t ? t->texName : 0); }

// Colour and texture-coordinate arrays on, modulated texturing with `tex`.
void beginGlyphs(const Texture2D* tex, unsigned quad, unsigned colors) {
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gles1::Enable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    bindTexture(tex);
    // Every glyph of one number shares this quad and colour set, so only the matrix and texture
    // coordinates change per character in drawDigits.
    glVertexPointer(3, GL_FLOAT, 0, at(quad));
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, at(colors));
}

void endGlyphs() {
    glDisableClientState(GL_COLOR_ARRAY);
    // Puts the texture mode back to GL_REPLACE, as drawLifeGage also does after its segments; the
    // texture-coordinate array is left on for the draws after it.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

// Draws `text` one character per place; places beyond `places` and
// characters other than digits are skipped.
void drawDigits(const char* text, const float (*mtx)[16], int places, const float (*uv)[8]) {
    // glLoadMatrixf replaces the modelview for each glyph, so the push and pop give the caller
    // back the matrix it had.
    glPushMatrix();
    // Place k always uses mtx[k] and the loop stops at the terminator, so the score 42 draws '4'
    // with scoreMtx[0] and '2' with scoreMtx[1] and leaves the other eight places unused.
    for (int k = 0; k < places && text[k]; ++k) {
        const char c = text[k];
        // The blank that "%2d" puts before a one-digit level is skipped here but still takes place
        // 0, so level 7 draws its '7' with levelMtx[1].
        if (c < '0' || c > '9') continue;
        glLoadMatrixf(mtx[k]);
        glTexCoordPointer(2, GL_FLOAT, 0, uv[c - '0']);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glPopMatrix();
}

}  // namespace


// A positive pauseCount skips the whole frame and leaves the last picture on screen; -1, set by
// resume(), still draws and adds the PAUSED overlay at the end.
void orvanta::draw() {
    if (pauseCount > 0) return;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const bool titleDone = title->isDone();
    const uint32_t step = gameover->step();
    float d = 0;
    // d falls from 480 to 0 as the sliding sheet's alpha rises from 0 to 1: alpha 0 gives
    // 480·sin(π/2) = 480, alpha 0.5 gives 480·sin(π/4) ≈ 339.
    if (!titleDone)
        d = 480.0f * std::sin((1.0f - title->getAlpha()) * kPi / 2);
    else if (step == 6)
        d = 480.0f * std::sin((1.0f - gameover->getAlpha()) * kPi / 2);
    const bool sliding = !titleDone || step == 6;
    // The scene's viewport stays 480 below the title's or game-over sheet's viewport, which is set
    // to d further down: at d = 480 the scene is in place, and at d = 0 the sheet covers the
    // screen and the scene is pushed a full screen down.
    gles1::Viewport(0, sliding ? static_cast<int>(d - 480.0f) : 0, 320, 480);

    const float w = bounds.size.width, h = bounds.size.height;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The near plane's half-height scales by h/w to keep pixels square: 320×480 bounds give ±0.15
    // across and ±0.225 up and down.
    glFrustum(-0.15, 0.15, -0.15 * h / w, 0.15 * h / w, 1, 100);
    const float* target = static_cast<const float*>(at(kCameraTarget));
    const float origin[3] = {0, 0, 0};
    MTXLookAt(viewMtx, eye.data(), up.data(), target ? target : origin);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(viewMtx);

    // An active title or game-over steps 3 to 5 draw no scene. A title that is not yet done, or
    // step 6, shows only the core. Otherwise the whole play scene is drawn, starting with the
    // chick.
    if (title->isActive() || step == 3 || step == 4 || step == 5) {
        // No 3D scene.
    } else if (!titleDone || step == 6) {
        core->draw();
    } else {
        hiyoko->draw();
        core->draw();
        meteos->draw();
        core->drawStars(1);
    }

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The 2D layer is a 320×480 space centred on the screen, the same space as the button
    // positions set in initAppParam, such as START at (-100, 0).
    glOrtho(-160, 160, -240, 240, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gles1::Disable(GL_DEPTH_TEST);
    gles1::Disable(GL_LIGHTING);
    gles1::Disable(GL_BLEND);
    gles1::Enable(GL_CULL_FACE);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gles1::Enable(GL_TEXTURE_2D);

    hiyoko->draw2D();
    // Score, level and life gauge are hidden while either the title or the game-over sheet is
    // active.
    if (!title->isActive() && !gameover->isActive()) {
        drawScore();
        drawLevel();
        drawLifeGage();
    }

    // drawHighScore draws under the title's viewport, so the best totals slide together with the
    // title.
    gles1::Viewport(0, titleDone ? 0 : static_cast<int>(d), 320, 480);
    title->draw(bounds);
    drawHighScore();
    gles1::Viewport(0, step == 6 ? static_cast<int>(d) : 0, 320, 480);
    gameover->draw(bounds);

    gles1::Disable(GL_BLEND);
    // kEmpty has no button and kPaused is drawn only by the overlay below, so the loop names the
    // other five.
    for (int i : {kStart, kContinue, kWeb, kQuit, kRestart})
        if (buttonShown(i)) buttons[i]->draw();

    // First a coloured full-screen quad with blending on, then the PAUSED button with an alpha
    // test that drops pixels at 0.3 or below; the test is reset to 0 afterwards.
    if (pauseCount == -1) {
        gles1::Disable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        gles1::Enable(GL_BLEND);
        glVertexPointer(3, GL_FLOAT, 0, at(kScreenQuad));
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, at(kPausedColors));
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableClientState(GL_COLOR_ARRAY);
        gles1::Enable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glAlphaFunc(GL_GREATER, 0.3f);
        buttons[kPaused]->draw();
        glAlphaFunc(GL_GREATER, 0);
    }
}

void orvanta::drawScore() {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(core->getScore(0)));
    beginGlyphs(fontTex, kScoreQuad, kScoreColors);
    // Ten places hold any non-negative int; text longer than ten characters shows only its first
    // ten.
    drawDigits(text, scoreMtx, 10, digitUV);
    endGlyphs();
}

void orvanta::drawLevel() {
    char text[16];
    std::snprintf(text, sizeof text, "%2d", static_cast<int>(core->level()));
    beginGlyphs(fontTex, kLevelQuad, kLevelColors);
    drawDigits(text, levelMtx, 2, digitUV);
    endGlyphs();
}

void orvanta::drawLifeGage() {
    // A dead core shows no gauge at all, not even its frame.
    if (core->isDead()) return;
    gles1::Enable(GL_BLEND);
    gles1::Enable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    bindTexture(lifeBar);
    glVertexPointer(3, GL_FLOAT, 0, gaugeQuad);
    // The segment whose index equals this result is left out for the frame; a result outside 0 to
    // 9 leaves out none.
    const int skip = blinkingSegment(core->lifeBlink());
    glPushMatrix();
    for (int i = 0; i < 10; ++i) {
        if (i == skip) continue;
        glLoadMatrixf(gaugeMtx[i]);
        // Each segment's colour carries the alpha written by tickGauge, which MODULATE applies to
        // the bar texture.
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, gaugeColor[i]);
        glTexCoordPointer(2, GL_FLOAT, 0, gaugeUV[i]);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glDisableClientState(GL_COLOR_ARRAY);
    glLoadMatrixf(gaugeFrameMtx);
    Texture2D* frame = lifeFrame;
    // At zero life, lifeAnim picks the frame: 2–3 gives the first picture, 4–5 the second and
    // above 5 the third; 0, 1 or a negative value keeps the normal frame.
    if (core->life() <= 0) {
        const int32_t a = core->lifeAnim();
        if (a > 5)
            frame = lifeZero[2];
        else if (a == 4 || a == 5)
            frame = lifeZero[1];
        else if (a == 2 || a == 3)
            frame = lifeZero[0];
    }
    if (frame) frame->drawAtPoint(CGPoint{0, 0});
    glPopMatrix();
}

void orvanta::drawHighScore() {
    // The best totals fade out with the title and stop drawing once its alpha reaches exactly
    // zero.
    if (title->getAlpha() == 0.0f) return;
    char texts[5][16];
    int lengths[5] = {};
    int count = 0, maxLen = 0;
    // The list stops at the first slot that is zero or negative, so any entries after such a slot
    // are not shown.
    for (; count < 5 && hiScores[count] > 0; ++count) {
        std::snprintf(texts[count], sizeof texts[count], "%d", static_cast<int>(hiScores[count]));
        lengths[count] = static_cast<int>(std::strlen(texts[count]));
        if (lengths[count] > maxLen) maxLen = lengths[count];
    }
    if (count == 0) return;
    // The digits grow and shrink with the START button's alpha, using it as the scale on all three
    // axes.
    const float s = buttons[kStart]->alpha();
    float S[16], R[16], SR[16];
    MTXScale(S, s, s, s);
    MTXRotRad(R, 'z', -kPi / 2);
    MTXConcat(S, R, SR);

    beginGlyphs(fontTex, kHiQuad, kHiColors);
    float x = 13.0f * static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        // Each column is centred on the longest total, and shorter totals line up at its end: with
        // maxLen 4, a 4-digit total starts at y = 33 and steps 11, -11, -33, while a 2-digit one
        // starts at -11. Columns start at x = 13·count and step by -26, so three totals sit at 39,
        // 13 and -13.
        float y = (static_cast<float>(maxLen) * 22.0f * 0.5f - 11.0f) - 22.0f * static_cast<float>(maxLen - lengths[i]);
        // Every total equal to lastScore takes the highlight colours, including duplicates.
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, at(hiScores[i] == lastScore ? kHiHighlight : kHiColors));
        for (int k = 0; k < lengths[i]; ++k) {
            float T[16], M[16];
            MTXTrans(T, x, y, 0);
            MTXConcat(T, SR, M);
            glPushMatrix();
            glMultMatrixf(M);
            // The totals here are all positive, so each character is a digit and the index stays
            // within 0 to 9.
            glTexCoordPointer(2, GL_FLOAT, 0, digitUV[texts[i][k] - '0']);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            glPopMatrix();
            y -= 22.0f;
        }
        x -= 26.0f;
    }
    endGlyphs();
}
