// The app delegate's HUD layout per screen rotation and the fixed OpenGL
// state of a run.
#include "game/app/orvanta.h"
#include "game/data_tables.h"
#include "game/gl.h"
#include "game/texture2d.h"
#include "ios/data_window.h"
#include "platform/gles/shims.h"

namespace {

// Fills out by joining a translation to (x, y, 0) with the rotation rot through MTXConcat.
void placeAt(float* out, const float* rot, float x, float y) {
    float t[16];
    MTXTrans(t, x, y, 0);
    MTXConcat(t, rot, out);
}

// Returns a float table from the data window. Every caller checks the pointer for null before
// using it.
const float* f32(unsigned address) { return static_cast<const float*>(OVDATA(address)); }

}  // namespace


void orvanta::setScrnRot() {
    // Worked example for scrnRot 90: hudAngle is 0 and score digit i sits at (-149 + 22i, 229), so
    // digit 9 lands at (49, 229).
    const HudLayout l = hudLayoutFor(scrnRot);
    MTXRotRad(hudRot, 'z', l.hudAngle);
    for (int i = 0; i < 10; ++i)
        placeAt(scoreMtx[i], hudRot, l.scoreStart[0] + i * l.scoreStep[0], l.scoreStart[1] + i * l.scoreStep[1]);
    for (int i = 0; i < 2; ++i)
        placeAt(levelMtx[i], hudRot, l.levelStart[0] + i * l.levelStep[0], l.levelStart[1] + i * l.levelStep[1]);
    // a is one tenth of the life bar's width, and segment i sits (i + 0.5)·a back from gaugeBase
    // along gaugeDir. For a width of 100, segment 0 is at 5 and segment 9 at 95. Without a bar
    // texture, every segment collapses onto gaugeBase.
    const float a = lifeBar ? lifeBar->contentSize.width / 10.0f : 0.0f;
    for (int i = 0; i < 10; ++i) {
        const float k = a * (static_cast<float>(i) + 0.5f);
        placeAt(gaugeMtx[i], hudRot, l.gaugeBase[0] - l.gaugeDir[0] * k, l.gaugeBase[1] - l.gaugeDir[1] * k);
    }
    // The frame's centre lies half its width behind gaugeBase, so its centre matches the segment
    // row's centre when both textures have the same width.
    const float half = lifeFrame ? lifeFrame->contentSize.width / 2.0f : 0.0f;
    placeAt(gaugeFrameMtx, hudRot, l.gaugeBase[0] - l.gaugeDir[0] * half, l.gaugeBase[1] - l.gaugeDir[1] * half);
}

void orvanta::initDrawEnv() {
    gles1::Scissor(0, 0, 320, 480);
    gles1::Enable(GL_SCISSOR_TEST);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    gles1::Enable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    gles1::Enable(GL_POINT_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_DONT_CARE);
    gles1::Enable(GL_NORMALIZE);
    gles1::Enable(GL_ALPHA_TEST);
    // Together with the alpha test, GL_GREATER 0 discards fully transparent texels even while
    // blending is off.
    glAlphaFunc(GL_GREATER, 0);
    gles1::Disable(GL_DEPTH_TEST);
    gles1::Disable(GL_LIGHTING);
    gles1::Disable(GL_BLEND);
    // The blend function is set while blending is disabled, so any later draw that enables
    // GL_BLEND gets ordinary alpha blending.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gles1::Disable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // Each light and material value comes from a data table and is skipped when that table is
    // absent, which leaves GL's value in place. The light position is the delegate's own lightPos.
    if (const float* v = f32(tables::kLightAmbient)) glLightfv(GL_LIGHT0, GL_AMBIENT, v);
    if (const float* v = f32(tables::kLightDiffuse)) glLightfv(GL_LIGHT0, GL_DIFFUSE, v);
    if (const float* v = f32(tables::kLightSpecular)) glLightfv(GL_LIGHT0, GL_SPECULAR, v);
    glLightfv(GL_LIGHT0, GL_POSITION, lightPos);
    gles1::Enable(GL_LIGHT0);
    if (const float* v = f32(tables::kMatDiffuse)) glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, v);
    if (const float* v = f32(tables::kMatAmbient)) glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, v);
    if (const float* v = f32(tables::kMatSpecular)) glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, v);
    if (const float* v = f32(tables::kMatShininess)) glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, *v);
}
