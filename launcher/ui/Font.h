#pragma once
// UTF-8 text on the canvas: TrueType fonts rasterised per glyph and size, and the
// game's bitmap strip font, each with an optional fallback font.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/Gfx.h"

struct stbtt_fontinfo;

namespace oui {

std::vector<uint32_t> utf8Decode(const std::string& text);

class Font {
public:
    struct BGlyph {
        int index = 0, left = 0, right = 0;
    };
    struct TGlyph {
        Tex tex;
        float ox = 0, oy = 0, w = 0, h = 0;
    };

    Font* fallback = nullptr;
    float tracking = 0;
    bool bitmap = false;
    Tex atlas;
    int cell = 25;
    int pitch = 32;
    int cols = 8;
    std::map<uint32_t, BGlyph> glyphs;
    std::vector<uint8_t> data;
    std::shared_ptr<stbtt_fontinfo> info;
    std::map<std::pair<int, uint32_t>, TGlyph> cache;

    static constexpr size_t kCacheLimit = 6000;

    bool loadTTF(const std::string& path);
    bool loadBitmap(const Image& strip, int cellSize, const std::string& chars);
    void release();
    bool loaded() const { return bitmap ? atlas.id != 0 : !data.empty(); }

    bool has(uint32_t cp) const;
    float ascent(float px) const;
    float lineHeight(float px) const;
    float capHeight(float px) const;
    float fallbackSize(float px) const;
    float advance(uint32_t cp, uint32_t next, float px) const;
    float width(const std::string& text, float px) const;
    void draw(const std::string& text, float x, float y, float px, Color c);
    std::vector<std::string> wrap(const std::string& text, float px, float maxWidth) const;

    const TGlyph& tglyph(uint32_t cp, float devicePx);
    void drawGlyph(uint32_t cp, float penX, float baseline, float px, Color c);

    // Quarter-pixel size key of the glyph cache.
    static int sizeKey(float devicePx);

private:
    float scaleFor(float px) const;
    int glyphIndex(uint32_t cp) const;
    float capRatio() const;  // H box height / unitsPerEm, 0 without one
    int unitsPerEm_ = 0, ascender_ = 0, descender_ = 0;
};

}  // namespace oui
