// TrueType and bitmap strip fonts: metrics, fallback chain, glyph cache, drawing and word wrap.
#include "ui/Font.h"

#include <algorithm>
#include <cmath>

#include <stb_truetype.h>

#include "support/fileio.h"

namespace oui {

namespace {
// Read limit passed to readFile: 32 << 20 is 33,554,432 bytes.
constexpr size_t kMaxFontBytes = 32u << 20;
}

// The lead byte picks the length: below 0x80 is one byte, 110xxxxx two, 1110xxxx three, anything
// else four. Following bytes are taken by position, using their low six bits.
std::vector<uint32_t> utf8Decode(const std::string& text) {
    std::vector<uint32_t> out;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t b = static_cast<uint8_t>(text[i]);
        if (b < 0x80) {
            out.push_back(b);
            i += 1;
        } else if ((b & 0xE0) == 0xC0) {
            // Example: C3 A9 gives ((0xC3 << 6) & 0x7FF) | 0x29 = 0xC0 | 0x29 = 0xE9. A lead byte
            // at the very end yields its low five bits, and i still moves on by 2, ending the
            // loop.
            out.push_back(i + 1 < n ? (((uint32_t(b) << 6) & 0x7FF) | (uint8_t(text[i + 1]) & 0x3F)) : (b & 0x1F));
            i += 2;
        } else {
            const int len = (b & 0xF0) == 0xE0 ? 3 : 4;
            uint32_t cp = len == 3 ? (b & 0x0F) : (b & 0x07);
            // A sequence cut short by the end of the string keeps only the bits read so far.
            for (int k = 1; k < len && i + k < n; ++k) cp = (cp << 6) | (uint8_t(text[i + k]) & 0x3F);
            out.push_back(cp);
            i += len;
        }
    }
    return out;
}

// Quarter-pixel buckets: 13.1 px gives lround(52.4) = 52 and 13.2 px gives 53. Sizes that round to
// the same key share cached glyphs.
int Font::sizeKey(float devicePx) { return static_cast<int>(std::lround(4.0f * devicePx)); }

// ---------------------------------------------------------------- loading

bool Font::loadTTF(const std::string& path) {
    // release first, so a failed load leaves the font empty rather than half-replaced.
    release();
    if (!ov::readFile(path, data, kMaxFontBytes) || data.empty()) {
        data.clear();
        return false;
    }
    auto fi = std::make_shared<stbtt_fontinfo>();
    // Only the first face of a font file or collection is used.
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(fi.get(), data.data(), offset)) {
        data.clear();
        return false;
    }
    info = fi;
    const float perUnit = stbtt_ScaleForMappingEmToPixels(info.get(), 1.0f);
    // Units per em come from the scale for 1 px: a scale of 1/2048 gives 2048. A non-positive
    // scale falls back to 1000.
    unitsPerEm_ = perUnit > 0 ? static_cast<int>(std::lround(1.0f / perUnit)) : 1000;
    int gap = 0;
    stbtt_GetFontVMetrics(info.get(), &ascender_, &descender_, &gap);
    return true;
}

// The strip holds C-pixel cells side by side, one per byte of chars. pitch is the smallest power
// of two from 32 that exceeds C+5: C=25 gives 32, C=27 gives 64.
bool Font::loadBitmap(const Image& strip, int C, const std::string& chars) {
    release();
    if (C <= 0 || strip.w < C || strip.h < C) return false;
    bitmap = true;
    cell = C;
    pitch = 32;
    while (pitch <= C + 5) pitch *= 2;
    const int n = static_cast<int>(chars.size());
    int k = 1;
    while (k * k < n) ++k;
    int side = 2;
    while (side < pitch * k) side *= 2;
    cols = side / pitch;
    Image atlasImg;
    atlasImg.w = atlasImg.h = side;
    atlasImg.pixels.assign(size_t(side) * side * 4, 0);
    const int margin = (pitch - C) / 2;
    // The loop also stops when the strip runs out of cells, so chars beyond the strip get no
    // glyph.
    for (int i = 0; i < n && strip.w >= C * (i + 1); ++i) {
        int left = -1, right = -1;
        // left and right are the outermost columns with alpha above 40. A cell with no such column
        // gets the span 0..C/2 as its width.
        for (int y = 0; y < C; ++y)
            for (int x = 0; x < C; ++x)
                if (strip.pixels[(size_t(y) * strip.w + C * i + x) * 4 + 3] > 40) {
                    if (left < 0 || x < left) left = x;
                    if (x > right) right = x;
                }
        if (left < 0) {
            left = 0;
            right = C / 2;
        }
        const int ox = (i % cols) * pitch + margin, oy = (i / cols) * pitch + margin;
        for (int y = 0; y < C; ++y)
            std::copy_n(&strip.pixels[(size_t(y) * strip.w + C * i) * 4], size_t(C) * 4,
                        &atlasImg.pixels[(size_t(oy + y) * side + ox) * 4]);
        // Glyphs are keyed by the char's byte. Lookups fold A-Z to lower case, so upper-case
        // letters use the lower-case entries.
        glyphs[static_cast<uint8_t>(chars[i])] = {i, left, right};
    }
    atlas = gfx().texture(atlasImg, true, true);
    return atlas.id != 0;
}

void Font::release() {
    gfx().destroy(atlas);
    // Frees the atlas and every cached glyph texture. The metrics become 0, so scaleFor returns 0
    // until the next load.
    for (auto& [key, g] : cache) gfx().destroy(g.tex);
    cache.clear();
    glyphs.clear();
    data.clear();
    info.reset();
    bitmap = false;
    unitsPerEm_ = ascender_ = descender_ = 0;
}

// ---------------------------------------------------------------- metrics

float Font::scaleFor(float px) const { return unitsPerEm_ > 0 ? px / unitsPerEm_ : 0.0f; }

int Font::glyphIndex(uint32_t cp) const { return info ? stbtt_FindGlyphIndex(info.get(), int(cp)) : 0; }

static uint32_t lowerAscii(uint32_t cp) { return cp >= 'A' && cp <= 'Z' ? cp + 32 : cp; }

bool Font::has(uint32_t cp) const {
    // A space always counts as present. Bitmap fonts test the case-folded key, and TrueType fonts
    // treat glyph index 0 as missing.
    if (bitmap) return cp == 32 || glyphs.count(lowerAscii(cp)) > 0;
    if (!info) return false;
    return cp == 32 || glyphIndex(cp) != 0;
}

float Font::ascent(float px) const {
    if (bitmap) return 0.98f * px;
    return info ? ascender_ * scaleFor(px) : px;
}

float Font::lineHeight(float px) const {
    if (bitmap) return 1.3f * px;
    return info ? (ascender_ - descender_) * scaleFor(px) : px;
}

float Font::capRatio() const {
    if (bitmap) return 0.92f;
    if (!info || unitsPerEm_ <= 0) return 0.0f;
    int x0, y0, x1, y1;
    if (!stbtt_GetCodepointBox(info.get(), 'H', &x0, &y0, &x1, &y1)) return 0.0f;
    // Ratio of the height of 'H' to the em: an 'H' 1466 units tall in a 2048 em gives about 0.716.
    return float(y1 - y0) / unitsPerEm_;
}

float Font::capHeight(float px) const {
    // 23/25 is 0.92, the same ratio capRatio and fallbackSize use for bitmap fonts.
    if (bitmap) return px * 23.0f / 25.0f;
    const float r = capRatio();
    return r > 0 ? r * px : 0.7f * px;
}

// Sizes the fallback so its capitals match this font's. Example: at px 20 with a cap height of 14
// and a fallback ratio of 0.72, the result is 14/0.72, about 19.4 px.
float Font::fallbackSize(float px) const {
    if (!fallback) return px;
    float c = fallback->bitmap ? 0.92f : fallback->capRatio();
    if (!fallback->bitmap && c <= 0) c = 0.7f;
    if (c <= 0) return px;
    return capHeight(px) / c;
}

float Font::advance(uint32_t cp, uint32_t next, float px) const {
    const float k = tracking;
    if (bitmap) {
        if (cp == 9 || cp == 32) return 0.42f * px;
        auto it = glyphs.find(lowerAscii(cp));
        // Bitmap advance is the inked width scaled by px/cell plus tracking. Columns 3..18 of a 25
        // px cell at px 25 give 16 + 25k.
        if (it != glyphs.end()) return (it->second.right - it->second.left + 1) * px / cell + k * px;
        if (fallback) return fallback->advance(cp, 0, fallbackSize(px)) + k * px * 0.5f;
        return 0.5f * px;
    }
    if (!info) return 0;
    if (cp == 9) cp = 32;
    // A TrueType glyph missing here goes to the fallback if the fallback has it. Otherwise it is
    // measured as '?', and kerning then uses '?' with the next char.
    if (cp != 32 && glyphIndex(cp) == 0) {
        if (fallback && fallback->has(cp)) return fallback->advance(cp, 0, fallbackSize(px));
        cp = '?';
    }
    const int g = glyphIndex(cp);
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(info.get(), g, &adv, &lsb);
    float a = adv * scaleFor(px) + k * px;
    // Kerning is added only when a next char is given. Callers pass 0 for the last char.
    if (next != 0) a += stbtt_GetCodepointKernAdvance(info.get(), int(cp), int(next)) * scaleFor(px);
    return a;
}

float Font::width(const std::string& text, float px) const {
    if (!loaded()) return 0;
    const std::vector<uint32_t> cps = utf8Decode(text);
    float w = 0;
    for (size_t i = 0; i < cps.size(); ++i) w += advance(cps[i], i + 1 < cps.size() ? cps[i + 1] : 0, px);
    // Takes back the tracking after the last glyph, so a bitmap string is measured from its first
    // ink to its last.
    if (bitmap && !cps.empty()) w -= tracking * px;
    return w;
}

// ---------------------------------------------------------------- drawing

const Font::TGlyph& Font::tglyph(uint32_t cp, float devicePx) {
    const auto key = std::make_pair(sizeKey(devicePx), cp);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // Past kCacheLimit, the whole cache is destroyed and emptied rather than shrunk. References
    // returned by earlier calls are no longer valid after this.
    if (cache.size() > kCacheLimit) {
        for (auto& [k, g] : cache) gfx().destroy(g.tex);
        cache.clear();
    }
    TGlyph tg;
    if (info) {
        const float sc = scaleFor(devicePx);
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* bits = stbtt_GetGlyphBitmap(info.get(), sc, sc, glyphIndex(cp), &w, &h, &xoff, &yoff);
        // The bitmap gets a 1-pixel clear border, and the offsets move by -1 so the glyph lands
        // where it would without it. The coverage value fills all four channels.
        if (bits && w >= 1 && h >= 1) {
            Image img;
            img.w = w + 2;
            img.h = h + 2;
            img.pixels.assign(size_t(img.w) * img.h * 4, 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint8_t c = bits[y * w + x];
                    uint8_t* p = &img.pixels[(size_t(y + 1) * img.w + x + 1) * 4];
                    p[0] = p[1] = p[2] = p[3] = c;
                }
            tg.tex = gfx().texture(img, false, true);
            tg.ox = float(xoff - 1);
            tg.oy = float(yoff - 1);
            tg.w = float(w + 2);
            tg.h = float(h + 2);
        }
        if (bits) stbtt_FreeBitmap(bits, nullptr);
    }
    // Glyphs with no bitmap, such as a space, are cached with an empty texture, so the lookup is
    // not repeated.
    return cache.emplace(key, tg).first->second;
}

void Font::drawGlyph(uint32_t cp, float penX, float baseline, float px, Color c) {
    if (cp == 32 || cp == 9) return;
    const float s = gfx().scale;
    if (bitmap) {
        auto it = glyphs.find(lowerAscii(cp));
        if (it == glyphs.end()) {
            if (fallback) fallback->drawGlyph(cp, penX, baseline, fallbackSize(px), c);
            return;
        }
        const float u = px / cell;
        const int m = (pitch - cell) / 2;
        const BGlyph& g = it->second;
        const RectF src{float(pitch * (g.index % cols)), float(pitch * (g.index / cols)), float(pitch), float(pitch)};
        // The atlas cell is pitch units wide, so the cell is shifted left by margin plus the
        // glyph's left ink column, putting that column at penX. The top is rounded to a device
        // pixel.
        const RectF dst{penX - u * (m + g.left), std::round(s * (baseline - u * (m + 24))) / s, pitch * u, pitch * u};
        gfx().drawRegion(atlas, src, dst, c, Blend::Normal, 0);
        // When one cell pixel covers less than 1.1 device pixels, a faded copy 0.6 device pixels
        // to the right thickens thin strokes.
        if (s * u < 1.1f) {
            RectF bold = dst;
            bold.x += 0.6f / s;
            gfx().drawRegion(atlas, src, bold, c.fade(0.55f), Blend::Normal, 0);
        }
        return;
    }
    if (!info) return;
    if (glyphIndex(cp) == 0) {
        if (fallback && fallback->has(cp)) {
            fallback->drawGlyph(cp, penX, baseline, fallbackSize(px), c);
            return;
        }
        cp = '?';
    }
    // Rasterised at the device size. Pen and baseline are rounded to whole device pixels and
    // scaled back, so glyph bitmaps sit on the pixel grid.
    const TGlyph& g = tglyph(cp, s * px);
    if (g.tex.id == 0) return;
    const float dx = std::round(s * penX), dy = std::round(s * baseline);
    gfx().draw(g.tex, (dx + g.ox) / s, (dy + g.oy) / s, g.w / s, g.h / s, c, Blend::Normal);
}

void Font::draw(const std::string& text, float x, float y, float px, Color c) {
    if (!loaded() || c.a == 0) return;
    // y is the top of the line: the baseline sits one ascent below it.
    const float baseline = y + ascent(px);
    const std::vector<uint32_t> cps = utf8Decode(text);
    float pen = x;
    for (size_t i = 0; i < cps.size(); ++i) {
        drawGlyph(cps[i], pen, baseline, px, c);
        pen += advance(cps[i], i + 1 < cps.size() ? cps[i + 1] : 0, px);
    }
}

// Splits on newlines, then fills lines greedily word by word. Runs of spaces collapse to one. A
// word wider than maxWidth gets its own line unbroken. Empty paragraphs, and an empty text, give
// empty lines.
std::vector<std::string> Font::wrap(const std::string& text, float px, float maxWidth) const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::string line;
        size_t i = 0;
        while (i < para.size()) {
            while (i < para.size() && para[i] == ' ') ++i;
            if (i >= para.size()) break;
            size_t j = i;
            while (j < para.size() && para[j] != ' ') ++j;
            const std::string word = para.substr(i, j - i);
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && width(candidate, px) > maxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            i = j;
        }
        lines.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace oui
