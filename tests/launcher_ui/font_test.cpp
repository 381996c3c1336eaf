// Fonts: UTF-8 decoding, the bitmap strip font, TrueType metrics, fallback, glyph cache, word wrap.
#include <gtest/gtest.h>

#include "testkit.h"
#include "ui/Font.h"
#include "ui_harness.h"

namespace {

// A strip of `n` 25 x 25 cells whose ink spans columns [left, right] of each cell.
oui::Image strip(const std::vector<std::pair<int, int>>& ink) {
    oui::Image img;
    img.w = 25 * int(ink.size());
    img.h = 25;
    img.pixels.assign(size_t(img.w) * 25 * 4, 0);
    for (size_t i = 0; i < ink.size(); ++i)
        for (int y = 5; y < 20; ++y)
            for (int x = ink[i].first; x <= ink[i].second; ++x)
                img.pixels[(size_t(y) * img.w + 25 * i + x) * 4 + 3] = 255;
    return img;
}

std::string fonts() { return ovtest::sourceDir() + "res/fonts/"; }

}  // namespace

TEST(Utf8, DecodesWhatIsThereEvenWhenMalformed) {
    struct Case {
        std::string bytes;
        std::vector<uint32_t> cps;
    } cases[] = {
        {"ab", {'a', 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xC3", {3}},  // a lone lead byte at the end keeps its own bits
        {"\xE2\x82\xAC", {8364}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xE2\x82", {(2u << 6) | 2u}},  // truncated: the bits present
        {"\x80z", {0x3A}},  // a stray continuation byte starts a 4-byte sequence and eats what follows
    };
    for (const Case& c : cases) EXPECT_EQ(oui::utf8Decode(c.bytes), c.cps) << c.bytes;
}

TEST(GlyphCache, KeysAreQuarterDevicePixels) {
    struct Case {
        float px, scale;
        int key;
    } cases[] = {{20, 1, 80}, {20.1f, 1, 80}, {20, 1.5f, 120}, {20.1f, 1.5f, 121}, {12.5f, 2, 100}};
    for (const Case& c : cases) EXPECT_EQ(oui::Font::sizeKey(c.px * c.scale), c.key) << c.px << " " << c.scale;
}

TEST(BitmapFont, ProportionalWidthsTrackingAndCase) {
    uitest::FrameDriver d;
    oui::Font f;
    ASSERT_TRUE(f.loadBitmap(strip({{2, 20}, {3, 19}}), 25, "ab"));
    EXPECT_EQ(f.pitch, 32);
    EXPECT_EQ(f.cols, 2);  // two cells: k = 2, 64-pixel atlas
    f.tracking = 0.2f;
    EXPECT_FLOAT_EQ(f.width("ab", 25), 41);
    EXPECT_FLOAT_EQ(f.width("AB", 25), 41);
    EXPECT_FLOAT_EQ(f.advance(' ', 0, 25), 0.42f * 25);
    EXPECT_TRUE(f.has('A'));
    EXPECT_FALSE(f.has('c'));
    d.backend.draws.clear();
    f.draw("ab", 0, 0, 25, {255, 255, 255, 255});
    // An atlas pixel shows as one device pixel (below 1.1): each glyph gets its faux-bold copy.
    ASSERT_EQ(d.backend.draws.size(), 4u);
    const float x0 = d.backend.draws[0].v[0].x, x1 = d.backend.draws[2].v[0].x;
    EXPECT_FLOAT_EQ(d.backend.draws[1].v[0].x, x0 + 0.6f);
    // Each quad starts margin + left ink columns before the pen: pen 0 and pen 24.
    EXPECT_FLOAT_EQ(x0, -(3 + 2));
    EXPECT_FLOAT_EQ(x1, 24 - (3 + 3));
    EXPECT_FALSE(f.loadBitmap(strip({}), 25, "a"));  // narrower than one cell
}

TEST(BitmapFont, MissingCharactersUseTheFallback) {
    uitest::FrameDriver d;
    oui::Font f;
    ASSERT_TRUE(f.loadBitmap(strip({{2, 20}}), 25, "a"));
    EXPECT_FLOAT_EQ(f.advance('7', 0, 20), 10);  // no fallback: half the size
    oui::Font poiret;
    ASSERT_TRUE(poiret.loadTTF(fonts() + "PoiretOne-Regular.ttf"));
    f.fallback = &poiret;
    f.tracking = 0.2f;
    const float fs = f.fallbackSize(20);
    EXPECT_NEAR(poiret.capHeight(fs), f.capHeight(20), 0.01f);  // capitals as tall as the strip's
    EXPECT_FLOAT_EQ(f.advance('7', 0, 20), poiret.advance('7', 0, fs) + 0.2f * 20 * 0.5f);
}

TEST(TrueType, MetricsFallbackAndQuestionMark) {
    uitest::FrameDriver d;
    oui::Font& josefin = oui::theme().josefin;
    oui::Font& poiret = oui::theme().poiret;
    ASSERT_TRUE(josefin.loaded());
    ASSERT_TRUE(poiret.loaded());
    EXPECT_GT(josefin.ascent(20), 10);
    EXPECT_GT(josefin.lineHeight(20), josefin.ascent(20));
    EXPECT_NEAR(josefin.capHeight(100) / 100, 0.7f, 0.1f);
    oui::Font missing;
    EXPECT_FALSE(missing.loadTTF(fonts() + "nothing-here.ttf"));
    EXPECT_FLOAT_EQ(missing.width("abc", 20), 0);
    EXPECT_FLOAT_EQ(missing.ascent(20), 20);
    // A character no font of the chain has becomes "?" in the first font.
    const uint32_t han = 0x4E00;
    ASSERT_FALSE(josefin.has(han));
    ASSERT_FALSE(poiret.has(han));
    EXPECT_FLOAT_EQ(josefin.advance(han, 0, 20), josefin.advance('?', 0, 20));
    josefin.cache.clear();
    josefin.draw("\xE4\xB8\x80", 0, 0, 20, {255, 255, 255, 255});
    EXPECT_EQ(josefin.cache.count({oui::Font::sizeKey(20), uint32_t('?')}), 1u);
}

TEST(TrueType, CacheIsEmptiedPastItsLimit) {
    uitest::FrameDriver d;
    oui::Font& f = oui::theme().josefin;
    f.cache.clear();
    for (uint32_t i = 0; i < oui::Font::kCacheLimit + 1; ++i) f.cache[{1, 0x100000 + i}] = {};
    f.tglyph('A', 20);  // the 6002nd distinct glyph
    EXPECT_EQ(f.cache.size(), 1u);
    f.tglyph('B', 20);
    EXPECT_EQ(f.cache.size(), 2u);
}

TEST(Wrap, GreedyLinesAndParagraphs) {
    uitest::FrameDriver d;
    const oui::Font& f = oui::theme().josefin;
    const float word = f.width("wonderful", 20);
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 300, {""}},
        {"a\n\nb", 300, {"a", "", "b"}},
        {"a\n", 300, {"a", ""}},
        {"  wonderful   wonderful  ", 3 * word, {"wonderful wonderful"}},
        {"wonderful wonderful", word * 1.5f, {"wonderful", "wonderful"}},
        {"wonderfulwonderfulwonderful", word, {"wonderfulwonderfulwonderful"}},  // never split
        {"a\tb c", 1000, {"a\tb c"}},
    };
    for (const Case& c : cases) EXPECT_EQ(f.wrap(c.text, 20, c.width), c.lines) << c.text;
}
