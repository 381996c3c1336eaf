// The theme's drawing: text by role, shortening, band, panel, gauges, chevrons, sprites and the logo.
#include <cmath>

#include "ui/Theme.h"

namespace oui {

namespace {
constexpr Color kWhite{255, 255, 255, 255};
// Right edges of the ten gauge cells in the gauge pictures.
constexpr int kCellEdge[11] = {0, 17, 33, 50, 66, 83, 100, 116, 133, 149, 166};
}  // namespace

// Scales Poiret so its cap height comes out at 0.8 of the asked size. capHeight(1) is the cap
// height per unit of size, so s = 20 with a capHeight of 0.7 gives about 22.9. A capHeight of 0
// leaves the size as given.
float Theme::poiretSize(float s) {
    const float c = poiret.capHeight(1.0f);
    return c > 0 ? s * 0.8f / c : s;
}

// This must measure the text the same way text() draws it: Josefin at bodySize for body text; for
// display text, either the bitmap font or upper-cased Poiret at poiretSize(displaySize).
float Theme::textW(const std::string& t, float px, Role role) {
    if (role == Role::Body) return josefin.width(t, bodySize(px));
    const float s = displaySize(px);
    if (displayIsBitmap()) return gameFont.width(t, s);
    return poiret.width(upperAscii(t), poiretSize(s));
}

float Theme::lineH(float px, Role role) {
    if (role == Role::Body) return josefin.lineHeight(bodySize(px));
    // The display line height is a fixed 1.3 times the scaled size, the same for the bitmap font
    // and Poiret, not taken from font metrics.
    return 1.3f * displaySize(px);
}

// Each round drops one whole UTF-8 character from the chosen end (continuation bytes 10xxxxxx go
// with their lead byte), then measures again with "..." added. fromStart keeps the end of the
// text. Once fewer than two bytes remain, it returns a bare "..." even if that still does not fit.
std::string Theme::ellipsize(const std::string& t, float px, float maxWidth, Role role, bool fromStart) {
    if (textW(t, px, role) <= maxWidth) return t;
    std::string s = t;
    while (true) {
        if (s.size() < 2) return "...";
        if (fromStart) {
            size_t n = 1;
            while (n < s.size() && (uint8_t(s[n]) & 0xC0) == 0x80) ++n;
            s.erase(0, n);
        } else {
            size_t i = s.size() - 1;
            while (i > 0 && (uint8_t(s[i]) & 0xC0) == 0x80) --i;
            s.erase(i);
        }
        const std::string cand = fromStart ? "..." + s : s + "...";
        if (textW(cand, px, role) <= maxWidth) return cand;
    }
}

// Nothing is drawn for empty text or zero alpha. The offset comes from the full width: Centre
// gives (boxW - w)/2 and Right gives boxW - w. Left, like a boxW of 0 with Left, draws at x.
void Theme::text(const std::string& t, float x, float y, float px, Color c, Align align, float boxW, Role role) {
    if (t.empty() || c.a == 0) return;
    const float w = textW(t, px, role);
    float d = 0;
    if (align == Align::Centre) d = (boxW - w) / 2;
    if (align == Align::Right) d = boxW - w;
    if (role == Role::Body) {
        josefin.draw(t, x + d, y, bodySize(px), c);
        return;
    }
    const float s = displaySize(px);
    if (displayIsBitmap()) {
        gameFont.draw(t, x + d, y, s, c);
        return;
    }
    const float q = poiretSize(s);
    // Poiret is placed using its ascent at the scaled size q, so the upper-cased text keeps the
    // same relation to y however much poiretSize enlarged it.
    poiret.draw(upperAscii(t), x + d, y + 0.98f * s - poiret.ascent(q), q, c);
}

// Display text takes its glyphs as 0.92·s tall and rises 0.06·s. Body text centres Josefin's line
// height and drops 0.08·s. For example, display text with boxH 40 and s 16 gives top = y + 12.64 -
// 0.96 = y + 11.68.
void Theme::textMid(const std::string& t, float x, float y, float boxH, float px, Color c, Align align, float boxW,
                    Role role) {
    float top;
    if (role == Role::Display) {
        const float s = displaySize(px);
        top = y + (boxH - 0.92f * s) / 2 - 0.06f * s;
    } else {
        const float s = bodySize(px);
        top = y + (boxH - josefin.lineHeight(s)) / 2 + 0.08f * s;
    }
    text(t, x, top, px, c, align, boxW, role);
}

void Theme::band(const Rect& r, bool strong, float k) {
    // The strength k scales the alpha factor: 0.34·k for strong and 0.16·k otherwise. The game
    // picture is tinted white and the fallback uses the band colour.
    const float f = (strong ? 0.34f : 0.16f) * k;
    if (gameLook(bandTex))
        gfx().draw(bandTex, r.x, r.y, r.w, r.h, kWhite.fade(f));
    else
        gfx().fillF(r.x, r.y, r.w, r.h, pal::band.fade(f));
}

// A dark fill with a faint band over it, edged by 1 px light lines along the top and bottom.
void Theme::panel(const Rect& r) {
    gfx().fillF(r.x, r.y, r.w, r.h, {0, 0, 0, 150});
    band(r, false, 0.45f);
    gfx().fillF(r.x, r.y, r.w, 1, {255, 255, 255, 60});
    gfx().fillF(r.x, r.y + r.h - 1, r.w, 1, {255, 255, 255, 60});
}

// c is the wanted cell width. e scales the 166 by 12 gauge picture so that one of its 16.6 px
// cells spans c: c = 22 gives e ≈ 1.325 and a height g ≈ 15.9. The picture form needs both
// textures; n above 10 fills 10 cells, and n of 0 or less fills none.
void Theme::gauge(float x, float y, float c, int n, bool active, float k) {
    const float e = c / 16.6f, g = 12 * e;
    if (gameLook(gaugeFrameTex) && gameLook(gaugeFillTex)) {
        gfx().draw(gaugeFrameTex, x, y, 166 * e, g, kWhite.fade(active ? k : 0.75f * k));
        for (int i = 1; i <= std::min(n, 10); ++i) {
            // Neighbouring kCellEdge entries give each cell's source columns; the destination is
            // the same span scaled by e.
            const int a = kCellEdge[i - 1], b = kCellEdge[i];
            gfx().drawRegion(gaugeFillTex, {float(a), 0, float(b - a), 12}, {x + a * e, y, (b - a) * e, g},
                             kWhite.fade(k), Blend::Normal, 0);
        }
        return;
    }
    // The fallback draws ten ellipses. Filled ones take their colour from pal::gauge by index, and
    // every cell gets a grey ring that is dimmer when the gauge is inactive.
    const int filled = std::min(std::max(n, 0), 10);
    const Color ring = Color{190, 190, 190, 255}.fade((active ? 1.0f : 0.7f) * k);
    for (int j = 0; j < 10; ++j) {
        const float cx = x + (j + 0.5f) * c, cy = y + g / 2;
        if (j < filled) gfx().fillEllipse(cx, cy, 0.42f * c, 0.42f * g, pal::gauge[j].fade(k), 24);
        gfx().ellipse(cx, cy, 0.42f * c, 0.42f * g, 1.2f, ring, 24);
    }
}

void Theme::oval(float x, float y, float c, bool filled, bool active, float k) {
    const float e = c / 16.6f, g = 12 * e;
    if (gameLook(gaugeFrameTex) && gameLook(gaugeFillTex)) {
        // A single cell is cut from the frame picture and one from the fill picture, at fixed
        // source columns, and drawn at the scaled cell size.
        gfx().drawRegion(gaugeFrameTex, {33, 0, 17, 12}, {x, y, 17 * e, g}, kWhite.fade(active ? k : 0.75f * k),
                         Blend::Normal, 0);
        if (filled)
            gfx().drawRegion(gaugeFillTex, {17, 0, 16, 12}, {x, y, 16 * e, g}, kWhite.fade(k), Blend::Normal, 0);
        return;
    }
    const float cx = x + c / 2, cy = y + g / 2;
    if (filled) gfx().fillEllipse(cx, cy, 0.42f * c, 0.42f * g, pal::gauge[1].fade(k), 24);
    gfx().ellipse(cx, cy, 0.42f * c, 0.42f * g, 1.2f, Color{190, 190, 190, 255}.fade(active ? k : 0.7f * k), 24);
}

// The chevron sways sideways by up to 2 px with sin(6t); a constant t holds it still. p mirrors
// both the sway and the point for a left-facing chevron.
void Theme::chevron(float x, float y, float size, bool right, double t, Color c) {
    const float s = 2 * float(std::sin(6 * t));
    const float p = right ? 1.0f : -1.0f;
    const float xs = x + p * s, h = p * 0.225f * size;
    gfx().line(xs - h, y - size / 2, xs + h, y, 1.4f, c);
    gfx().line(xs + h, y, xs - h, y + size / 2, 1.4f, c);
}

void Theme::star(float cx, float cy, float size, Color c, float angle, Blend b) {
    // Falls back to the procedural star whenever the game picture does not apply, so a star is
    // drawn in either theme.
    gfx().drawCentered(gameLook(starTex) ? starTex : procStarTex, cx, cy, size, size, angle, c, b);
}

void Theme::glow(float cx, float cy, float size, Color c) {
    gfx().drawCentered(gameLook(glowTex) ? glowTex : procGlowTex, cx, cy, size, size, 0, c, Blend::Add);
}

// Returns the drawn width for layout. The picture keeps its aspect ratio, and the fallback draws a
// spaced string in Poiret at 0.62·h, centred vertically in h.
float Theme::logo(float x, float y, float h, float alpha) {
    if (gameLook(logoTex)) {
        const float w = h * logoTex.w / logoTex.h;
        gfx().draw(logoTex, x, y, w, h, kWhite.fade(alpha));
        return w;
    }
    const std::string t = "o r v a n t a";
    const float px = 0.62f * h;
    poiret.draw(t, x, y + (h - poiret.lineHeight(px)) / 2, px, pal::text.fade(alpha));
    return poiret.width(t, px);
}

}  // namespace oui
