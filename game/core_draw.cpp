// Drawing the core: the halo, the ball in its four quadrants, the panels and the ripples.
#include <cmath>

#include "game/core.h"
#include "game/data_tables.h"
#include "game/gl.h"
#include "platform/gles/enhancements.h"
#include "platform/gles/shims.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// If the table lookup gives null, the GL call is skipped and the previous material or light value
// stays in force.
void material(GLenum what, unsigned address) {
    if (const float* c = tables::f32(address)) glMaterialfv(GL_FRONT_AND_BACK, what, c);
}

void light(GLenum what, unsigned address) {
    if (const float* c = tables::f32(address)) glLightfv(GL_LIGHT0, what, c);
}

// The half-strip lists come from the user's executable: an index past a
// strip's 32 vertices would make the driver read past the ball's tables.
bool halfStripsUsable(const uint16_t* lists) {
    // The 34 entries are two lists of 17 indices. drawCore picks one of them with the offset 17
    // times the list number.
    if (!lists) return false;
    for (int i = 0; i < 34; ++i) {
        if (lists[i] >= 32) return false;
    }
    return true;
}

}  // namespace

// A dead core with glow left first draws the panels behind the ball (mode 0). Then the ripples are
// drawn as untextured 3-pixel lines with depth testing off. Last, the default diffuse and specular
// materials are put back.
void CCore::draw() {
    if (isDead() && glow != 0) drawStars(0);
    drawCore();
    gles1::Disable(GL_DEPTH_TEST);
    gles1::Enable(GL_LIGHTING);
    gles1::Enable(GL_BLEND);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    gles1::Disable(GL_TEXTURE_2D);
    gles1::LineWidth(3);
    for (auto* r : ripples) {
        if (r) r->draw();
    }
    material(GL_DIFFUSE, tables::kMatDiffuse);
    material(GL_SPECULAR, tables::kMatSpecular);
}

void CCore::drawCore() {
    // 1. The halo.
    uint8_t* haloColors = tables::u8(tables::kHaloColors);
    const float* haloQuad = tables::f32(tables::kHaloQuad);
    if (haloColors && haloQuad) {
        // Alpha follows deadFade, which calc lowers by 0.01 per tick after death. The halo
        // therefore goes from 255 to 0 in 100 ticks, at 30 percent strength with reduce_flashing.
        float a = 255.0f * deadFade;
        if (isDead() && enh().reduce_flashing) a *= 0.3f;
        // The alpha is written into the shared table in place, so every frame overwrites the last
        // frame's value for all four vertices.
        for (int i = 0; i < 4; ++i) haloColors[4 * i + 3] = static_cast<uint8_t>(a);
        // The scale is the flash factor times the pulse term. With catchFlash 0, twinkle 1 (sin π
        // = 0) and size 0.85, s = 1 · 2.55 = 2.55. Right after a catch, catchFlash is 1, which
        // gives 1.7 · 2.55 ≈ 4.34.
        const float s = (0.7f * std::sin(catchFlash * kPi / 2) + 1.0f) * (pulse * std::sin(twinkle * kPi) + 3.0f * size_);
        glPushMatrix();
        glScalef(s, s, s);
        gles1::Disable(GL_DEPTH_TEST);
        gles1::Disable(GL_LIGHTING);
        gles1::Enable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        gles1::Enable(GL_BLEND);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        gles1::Enable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glVertexPointer(3, GL_FLOAT, 0, haloQuad);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, haloColors);
        if (textures[kEnergy]) textures[kEnergy]->draw();
        glPopMatrix();
    }

    // 2. A dead core shows only its halo.
    if (isDead()) return;

    // 3. The ball.
    glPushMatrix();
    // The ball is drawn under rotMtx[1], the same matrix that turns the poles check measures
    // against. The quadrant a hit lands in therefore matches the quadrant drawn there.
    glScalef(size_, size_, size_);
    glMultMatrixf(rotMtx[1]);
    gles1::Enable(GL_DEPTH_TEST);
    gles1::Enable(GL_LIGHTING);
    gles1::Enable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glBindTexture(GL_TEXTURE_2D, textures[kMaterial] ? textures[kMaterial]->texName : 0);
    light(GL_DIFFUSE, tables::kBallLightDiffuse);
    light(GL_AMBIENT, tables::kBallLightAmbient);
    material(GL_SPECULAR, tables::kBallSpecular);

    // 4. Quadrant k in its colour: {first strip, index list}.
    const float* vertices = tables::f32(tables::kBallVertices);
    const float* texcoords = tables::f32(tables::kBallTexcoords);
    const uint16_t* lists = tables::u16(tables::kHalfStrips);
    if (vertices && texcoords && halfStripsUsable(lists)) {
        // Each row is {first strip, index list}. Quadrant 1 draws strips 16 to 31 with list 1
        // (lists + 17). Quadrant 2 draws strips 0 to 15 with list 1.
        static constexpr int kQuadrants[4][2] = {{0, 0}, {16, 1}, {0, 1}, {16, 0}};
        for (int k = 0; k < 4; ++k) {
            // Quadrant k's diffuse colour is colors[k], which check lightens on a miss and calc
            // eases back toward the base.
            glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &colors[k].r);
            const uint16_t* list = lists + 17 * kQuadrants[k][1];
            for (int s = kQuadrants[k][0]; s < kQuadrants[k][0] + 16; ++s) {
                // Each strip holds 32 vertices of 3 floats, so strip s starts 96·s floats in. The
                // positions also serve as the normals.
                glVertexPointer(3, GL_FLOAT, 0, vertices + 3 * 32 * s);
                glNormalPointer(GL_FLOAT, 0, vertices + 3 * 32 * s);
                glTexCoordPointer(2, GL_FLOAT, 0, texcoords + 2 * 32 * s);
                glDrawElements(GL_TRIANGLE_STRIP, 17, GL_UNSIGNED_SHORT, list);
            }
        }
    }

    // 5. Defaults back.
    material(GL_DIFFUSE, tables::kMatDiffuse);
    material(GL_SPECULAR, tables::kMatSpecular);
    light(GL_DIFFUSE, tables::kLightDiffuse);
    light(GL_AMBIENT, tables::kLightAmbient);
    glPopMatrix();
}

// Mode 0 draws the panels with rpos.z < 0, using front culling and the first four ambient floats.
// Mode 1 draws z >= 0 with back culling and the next four. Mode 2 draws every panel with mode 1's
// settings. Above 2, every panel is drawn with the material left as it is.
void CCore::drawStars(int mode) {
    if (glow == 0) return;
    glPushMatrix();
    glMultMatrixf(rotMtx[0]);
    gles1::Enable(GL_DEPTH_TEST);
    gles1::Enable(GL_LIGHTING);
    gles1::Enable(GL_BLEND);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    gles1::Enable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Panel alpha is sin(glow · π/2): glow 0.1 gives about 0.16, glow 0.5 about 0.71, and glow 1
    // gives 1.
    const float g = std::sin(glow * kPi / 2);
    float* diffuse = tables::f32(tables::kPanelDiffuse);
    float* ambient = tables::f32(tables::kPanelAmbient);
    if (mode <= 2 && diffuse && ambient) {
        float* amb = ambient + (mode == 0 ? 0 : 4);
        glCullFace(mode == 0 ? GL_FRONT : GL_BACK);
        // The alpha is written into the shared tables in place, before they are passed to GL.
        diffuse[3] = g;
        amb[3] = g;
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, amb);
    }
    const bool dead = isDead();
    // Once dead, culling is off so both faces of a tumbling panel show. Each such panel is drawn
    // around its centre by its own mtx. Live panels use their absolute corners under rotMtx[0].
    if (dead) gles1::Disable(GL_CULL_FACE);
    for (const auto& p : panels) {
        if (p.stat == 0) continue;
        if (mode == 0 && !(p.rpos.z < 0)) continue;
        if (mode == 1 && !(p.rpos.z >= 0)) continue;
        if (!p.tex) continue;
        glNormalPointer(GL_FLOAT, 0, p.normals);
        if (dead) {
            glPushMatrix();
            glMultMatrixf(p.mtx);
            glVertexPointer(3, GL_FLOAT, 0, p.offsets);
            p.tex->draw();
            glPopMatrix();
        } else {
            glVertexPointer(3, GL_FLOAT, 0, p.corners);
            p.tex->draw();
        }
    }
    material(GL_DIFFUSE, tables::kMatDiffuse);
    material(GL_AMBIENT, tables::kMatAmbient);
    // Culling is turned back on only if this call turned it off.
    if (dead) gles1::Enable(GL_CULL_FACE);
    glPopMatrix();
}
