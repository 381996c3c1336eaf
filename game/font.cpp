// The bitmap font: 36 glyph cells in one row, drawn a quarter turn round along -y.
#include "game/font.h"

#include <cstring>

#include "game/data_tables.h"
#include "game/gl.h"
#include "game/vecmtx.h"

// 'c' gives 2 and '7' gives 33; a space or punctuation gives -1, which draw() skips.
int fontCell(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= '0' && c <= '9') return 26 + (c - '0');
    return -1;
}

CFont* CFont::init() {
    initTexture();
    // Slots 0 to 7 each repeat one 4-byte colour from the table on all four vertices; slot 8 is
    // left for setCustomColor(), and without the table every slot stays zero.
    if (const uint8_t* words = tables::u8(tables::kFontColors)) {
        for (int k = 0; k < 8; ++k)
            for (int v = 0; v < 4; ++v) std::memcpy(colors[k][v], words + 4 * k, 4);
    }
    setRot(0);
    return this;
}

void CFont::initTexture() {
    tex = Texture2D::initWithImage("font.png");
    // The texture is bound before its wrap modes are set so they apply to the font picture; a
    // missing picture binds 0 and leaves zero-width cells.
    glBindTexture(GL_TEXTURE_2D, tex ? tex->texName : 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const float maxS = tex ? tex->maxS : 0.0f;
    const float maxT = tex ? tex->maxT : 0.0f;
    // Each cell is an equal slice of the used width: with maxS 1.0 a cell is 1/36 wide, and cell 2
    // spans about 0.056 to 0.083.
    const float w = maxS / kCells;
    for (int k = 0; k < kCells; ++k) {
        const float s0 = static_cast<float>(k) * w, s1 = static_cast<float>(k + 1) * w;
        const float c[4][2] = {{s0, maxT}, {s1, maxT}, {s0, 0}, {s1, 0}};
        std::memcpy(cells[k], c, sizeof c);
    }
}

// The quarter turn is subtracted here, so setRot(0) gives the sideways glyphs.
void CFont::setRot(float angle) { MTXRotRad(rot, 'z', angle - 1.5707963267948966f); }

void CFont::setCustomColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    for (auto& v : colors[8]) {
        v[0] = r;
        v[1] = g;
        v[2] = b;
        v[3] = a;
    }
}

void CFont::draw(float x, float y, float z, float w, float h, float spacing, int slot, float alpha,
                 const char* text) {
    const float* quad = tables::f32(tables::kGlyphQuad);
    if (!quad || !text || slot < 0 || slot >= kSlots) return;
    // The slot's alpha is overwritten on every call, so a slot keeps the alpha of its last draw.
    for (auto& v : colors[slot]) v[3] = static_cast<uint8_t>(255.0f * alpha);
    glVertexPointer(3, GL_FLOAT, 0, quad);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors[slot]);
    for (int i = 0; text[i] != '\0'; ++i) {
        const int cell = fontCell(text[i]);
        if (cell < 0) continue;
        float t[16], s[16];
        // Skipped characters still advance by h + spacing, so spaces leave gaps; with h 25 and
        // spacing 0 the fourth character sits 75 below y.
        MTXTrans(t, x, y - static_cast<float>(i) * (h + spacing), 0);
        MTXScale(s, w, h, 1);
        MTXConcat(t, s, t);
        MTXConcat(t, rot, t);
        glPushMatrix();
        glMultMatrixf(t);
        glBindTexture(GL_TEXTURE_2D, tex ? tex->texName : 0);
        glTexCoordPointer(2, GL_FLOAT, 0, cells[cell]);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glPopMatrix();
    }
}

void CFont::dealloc() {
    if (tex) tex->release();
    tex = nullptr;
}
