// Drawing the meteor field in passes: cursors, cubes, crash sprites, shards, ripples.
#include <cmath>

#include "game/core.h"
#include "game/data_tables.h"
#include "game/gl.h"
#include "game/meteos.h"
#include "platform/gles/enhancements.h"
#include "platform/gles/shims.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Skips the call when the table entry is missing.
void material(GLenum what, const float* c) {
    if (c) glMaterialfv(GL_FRONT_AND_BACK, what, c);
}

// face holds four vertices in triangle-strip order, so 0, 1, 3, 2 walks the edge. Red meteors
// (type 1) also get both diagonals, 0–3 and 1–2.
void outlineFace(const float* face, uint32_t type) {
    static const GLubyte loop[4] = {0, 1, 3, 2};
    static const GLubyte diag[4] = {0, 3, 1, 2};
    glVertexPointer(3, GL_FLOAT, 0, face);
    glDrawElements(GL_LINE_LOOP, 4, GL_UNSIGNED_BYTE, loop);
    if (type == 1) glDrawElements(GL_LINES, 4, GL_UNSIGNED_BYTE, diag);
}

}  // namespace

// Launch angles are compared for exact equality, so only meteors given the same stored angle
// count. Of two such meteors the farther one loses its cursor, and equal distances hide neither.
bool cursorHidden(CMeteoOne* const* meteo, int count, int k) {
    const CMeteoOne* m = meteo[k];
    for (int j = 0; j < count; ++j) {
        const CMeteoOne* o = meteo[j];
        if (j != k && o->stat() == CMeteoOne::kFlying && o->radian() == m->radian() && o->dist() < m->dist())
            return true;
    }
    return false;
}

void CMeteoOne::drawCursor() {
    // The pulse keeps alpha between 0.4 and 1.0 of cursorAlpha: blink 90 gives 1.0 and blink 270
    // gives 0.4.
    const float a = (std::sin(static_cast<float>(blink) * kPi / 180) * 0.3f + 0.7f) * cursorAlpha;
    float* color = tables::f32(type_ == 1 ? tables::kCursorRed : tables::kCursorBlue);
    if (!color) return;
    // Alpha is written into the table's colour itself, which every meteor of this type shares;
    // each call rewrites it before use.
    color[3] = a;
    material(GL_DIFFUSE, color);
    material(GL_SPECULAR, tables::f32(tables::kCursorSpecular));
    glVertexPointer(3, GL_FLOAT, 0, cursor);
    // The first four corners fill the diamond; the line strip below outlines it at the unpulsed
    // alpha.
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    color[3] = cursorAlpha;
    material(GL_DIFFUSE, color);
    glDrawArrays(GL_LINE_STRIP, 0, 5);
}

void CMeteoOne::drawCube() {
    const float* vertices = tables::f32(tables::kCubeVertices);
    const uint8_t* colors = tables::u8(tables::kCubeColors);
    if (!vertices || !colors) return;
    Texture2D* tex = textures[type_ == 1 ? 1 : 0];
    glPushMatrix();
    glMultMatrixf(cubeMtx);
    // Each face takes 12 floats, four vertices in strip order. Each colour block is 16 bytes, four
    // RGBA vertices, and the second block is for red.
    for (int f = 0; f < 6; ++f) {
        glVertexPointer(3, GL_FLOAT, 0, vertices + 12 * f);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors + 16 * (type_ == 1 ? 1 : 0));
        if (tex) {
            tex->draw();
        } else {
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
    }
    // The outline pass saves and restores the enable, depth, line, colour and array state so the
    // next cube draws as before. With depth writes off, the lines hide nothing behind them.
    if (enh().high_contrast_meteors) {
        glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        gles1::Disable(GL_LIGHTING);
        gles1::Disable(GL_TEXTURE_2D);
        gles1::Disable(GL_CULL_FACE);
        gles1::Enable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        gles1::LineWidth(2);
        if (type_ == 1) {
            glColor4f(1.0f, 0.25f, 0.2f, 1.0f);
        } else {
            glColor4f(0.45f, 0.8f, 1.0f, 1.0f);
        }
        for (int f = 0; f < 6; ++f) outlineFace(vertices + 12 * f, type_);
        glPopClientAttrib();
        glPopAttrib();
    }
    glPopMatrix();
}

void CMeteoOne::drawCrash() {
    uint8_t* colors = tables::u8(tables::kCrashColors);
    const float* quad = tables::f32(tables::kCrashQuad);
    if (!colors || !quad) return;
    glPushMatrix();
    glMultMatrixf(crashMtx);
    // A shattered meteor modulates the sprite by its colours and a missed one blends it, so the
    // two endings look different.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, stat_ == kShattered ? GL_MODULATE : GL_BLEND);
    // Alpha follows fade: 0.5 gives 127, or 38 with reduced flashing.
    float a = 255.0f * fade;
    if (enh().reduce_flashing) a *= 0.3f;
    // Writes the alpha into the shared colour table for all four corners before pointing GL at it.
    for (int i = 0; i < 4; ++i) colors[4 * i + 3] = static_cast<uint8_t>(a);
    glVertexPointer(3, GL_FLOAT, 0, quad);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    if (textures[2]) textures[2]->draw();
    glPopMatrix();
}

void CMeteoOne::drawDebris() {
    for (auto* d : debris) {
        if (d->stat() == 1) d->draw();
    }
}

void CMeteoOne::drawRipple() { ripple->draw(); }

// Draws one meteor with whatever GL state is current. CMeteos::draw instead groups the parts into
// passes and also hides cursors through cursorHidden.
void CMeteoOne::draw() {
    if (stat_ == kFlying && VECMag(pos_.data()) >= core->size()) drawCursor();
    if (stat_ == kFlying || stat_ == kCaught) drawCube();
    if ((stat_ == kShattered || stat_ == kMissed) && fade != 0) drawCrash();
    drawDebris();
    drawRipple();
}

// The passes run in a fixed order, each setting the state the next one assumes, so reordering them
// changes blending, lighting and depth for every part.
void CMeteos::draw() {
    // 1. Cursors.
    gles1::Enable(GL_DEPTH_TEST);
    gles1::Enable(GL_LIGHTING);
    gles1::Enable(GL_BLEND);
    gles1::Enable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gles1::Disable(GL_TEXTURE_2D);
    gles1::LineWidth(2);
    for (int k = 0; k < kMeteors; ++k) {
        CMeteoOne* m = meteo[k];
        if (m->stat() != CMeteoOne::kFlying || cursorHidden(meteo, kMeteors, k)) continue;
        // Cursors inside the core are skipped, matching CMeteoOne::draw.
        if (VECMag(m->pos_.data()) < core->size()) continue;
        m->drawCursor();
    }

    // 2. Cubes.
    material(GL_DIFFUSE, tables::f32(tables::kMatDiffuse));
    material(GL_SPECULAR, tables::f32(tables::kMatSpecular));
    gles1::Disable(GL_LIGHTING);
    gles1::Disable(GL_BLEND);
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gles1::Enable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    for (auto* m : meteo) {
        if (m->stat() == CMeteoOne::kFlying || m->stat() == CMeteoOne::kCaught) m->drawCube();
    }

    // 3. Crash sprites.
    gles1::Disable(GL_DEPTH_TEST);
    gles1::Enable(GL_BLEND);
    glEnableClientState(GL_COLOR_ARRAY);
    for (auto* m : meteo) {
        if ((m->stat() == CMeteoOne::kShattered || m->stat() == CMeteoOne::kMissed) && m->fade != 0) m->drawCrash();
    }

    // 4. Shards.
    gles1::Enable(GL_DEPTH_TEST);
    gles1::Enable(GL_LIGHTING);
    gles1::Disable(GL_BLEND);
    // With culling off, both sides of each shard are drawn.
    gles1::Disable(GL_CULL_FACE);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gles1::Disable(GL_TEXTURE_2D);
    for (auto* m : meteo) m->drawDebris();

    // 5. Ripples.
    gles1::Disable(GL_DEPTH_TEST);
    gles1::Enable(GL_BLEND);
    gles1::Enable(GL_CULL_FACE);
    gles1::LineWidth(3);
    for (auto* m : meteo) m->drawRipple();

    // 6. Default materials.
    material(GL_DIFFUSE, tables::f32(tables::kMatDiffuse));
    material(GL_SPECULAR, tables::f32(tables::kMatSpecular));
}
