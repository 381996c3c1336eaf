// Theme: the two looks, fonts and their logging, procedural sprites, text by role, decorations.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <filesystem>
#include <thread>

#include "log_capture.h"
#include "support/fileio.h"
#include "testkit.h"
#include "theme_assets.h"
#include "ui/Theme.h"
#include "ui_harness.h"

namespace {

std::string fonts() { return ovtest::sourceDir() + "res/fonts/"; }

// Loads the theme from scratch (the fonts are otherwise kept for the run).
void freshLoad(const std::string& assets, const std::string& fontDir) {
    oui::Theme& t = oui::theme();
    t.poiret.release();
    t.josefin.release();
    t.load(assets, fontDir);
}

}  // namespace

TEST(Theme, EmptyAssetsFolderGivesTheFallbackLook) {
    uitest::FrameDriver d;
    freshLoad("", fonts());
    oui::Theme& t = oui::theme();
    EXPECT_FALSE(t.real);
    EXPECT_TRUE(t.musicPath().empty());
    EXPECT_TRUE(t.poiret.loaded());
    EXPECT_TRUE(t.josefin.loaded());
    EXPECT_EQ(t.josefin.fallback, &t.poiret);
    EXPECT_FLOAT_EQ(t.poiret.tracking, 0.06f);
    EXPECT_NE(t.procStarTex.id, 0u);
    EXPECT_NE(t.procGlowTex.id, 0u);
    EXPECT_EQ(&t.font(oui::Role::Display), &t.poiret);
    EXPECT_EQ(&t.font(oui::Role::Body), &t.josefin);
}

TEST(Theme, MissingFontsAreLoggedBothOfThem) {
    uitest::FrameDriver d;
    ovtest::TempDir onlyPoiret;
    std::filesystem::copy_file(ov::fsPath(fonts() + "PoiretOne-Regular.ttf"),
                               ov::fsPath(onlyPoiret / "PoiretOne-Regular.ttf"));
    {
        ovtest::LogCapture log;
        freshLoad("", onlyPoiret.path());
        // The body font's absence makes every body text vanish: it is logged like the display font's.
        EXPECT_TRUE(log.contains("oui: OFL font missing in " + onlyPoiret.path()));
    }
    {
        ovtest::TempDir empty;
        ovtest::LogCapture log;
        freshLoad("", empty.path());
        EXPECT_EQ(log.count("oui: OFL font missing in " + empty.path()), 2);
    }
    freshLoad("", fonts());
}

TEST(Theme, GameThemeFromTheStandInCopy) {
    uitest::FrameDriver d;
    ovtest::TempDir dir;
    const std::string assets = uitest::makeGameAssets(dir);
    oui::Theme& t = oui::theme();
    t.load(assets.substr(0, assets.size() - 1), fonts());  // no trailing separator: one is added
    EXPECT_EQ(t.assetsDir, assets);
    ASSERT_TRUE(t.real);
    EXPECT_EQ(t.logoTex.w, 404);
    EXPECT_EQ(t.logoTex.h, 148);
    EXPECT_TRUE(t.gameFont.bitmap);
    EXPECT_EQ(t.gameFont.fallback, &t.poiret);
    EXPECT_FLOAT_EQ(t.gameFont.tracking, 0.2f);
    for (const oui::Tex* x : {&t.starTex, &t.glowTex, &t.bandTex, &t.gaugeFrameTex, &t.gaugeFillTex, &t.chickTex,
                              &t.rocketTex, &t.featherTex})
        EXPECT_NE(x->id, 0u);
    EXPECT_EQ(t.musicPath(), assets + "oa_title_fine.caf");
    // "--fallback" with complete files: the fallback look, the game's sounds.
    t.fallback = true;
    EXPECT_EQ(&t.font(oui::Role::Display), &t.poiret);
    d.sounds.clear();
    t.sndConfirm();
    EXPECT_EQ(d.soundCount("oa_SE_kettei.caf"), 1);
    t.fallback = false;
    EXPECT_EQ(&t.font(oui::Role::Display), &t.gameFont);
    // Reloading without the files drops the bitmap font and the pictures.
    t.load("", fonts());
    EXPECT_FALSE(t.real);
    EXPECT_FALSE(t.gameFont.loaded());
    EXPECT_EQ(t.logoTex.id, 0u);
    t.load(assets, fonts());
    EXPECT_TRUE(t.real);
    t.load("", fonts());
}

// The pictures are read on another thread, which has no GL context, and uploaded on the UI
// thread: the same theme as a load in one go.
TEST(Theme, PicturesReadOnAnotherThreadBuildTheSameTheme) {
    uitest::FrameDriver d;
    ovtest::TempDir dir;
    const std::string assets = uitest::makeGameAssets(dir);
    oui::ThemePictures pictures;
    std::thread reader([&] { pictures = oui::Theme::readPictures(assets.substr(0, assets.size() - 1)); });
    reader.join();
    EXPECT_EQ(pictures.assetsDir, assets);
    EXPECT_TRUE(pictures.gameFiles);
    EXPECT_EQ(pictures.logo.w, 404);
    for (const oui::Image& pic : pictures.pics) EXPECT_GT(pic.w, 0);
    oui::Theme& t = oui::theme();
    t.apply(std::move(pictures), fonts());
    ASSERT_TRUE(t.real);
    EXPECT_EQ(t.assetsDir, assets);
    EXPECT_EQ(t.logoTex.w, 404);
    for (const oui::Tex* x : {&t.starTex, &t.glowTex, &t.bandTex, &t.gaugeFrameTex, &t.gaugeFillTex, &t.chickTex,
                              &t.rocketTex, &t.featherTex})
        EXPECT_NE(x->id, 0u);
    // An empty folder reads nothing and gives the fallback look.
    const oui::ThemePictures none = oui::Theme::readPictures("");
    EXPECT_FALSE(none.gameFiles);
    EXPECT_EQ(none.font.w, 0);
    t.apply(none, fonts());
    EXPECT_FALSE(t.real);
    EXPECT_EQ(t.logoTex.id, 0u);
}

TEST(Theme, ShortTitlePictureLeavesTheFallback) {
    uitest::FrameDriver d;
    ovtest::TempDir dir;
    const std::string assets = uitest::makeGameAssets(dir, 289, 480);
    oui::Theme& t = oui::theme();
    t.load(assets, fonts());
    EXPECT_FALSE(t.real);
    EXPECT_TRUE(t.gameFont.loaded());  // built, but unused
    t.load(dir.path() + "\\", fonts());
    EXPECT_EQ(t.assetsDir, dir.path() + "\\");  // a backslash is kept as the separator
    t.load("", fonts());
}

TEST(ProceduralSprites, StarAndGlowValues) {
    const oui::Image star = oui::Theme::proceduralStar();
    const oui::Image glow = oui::Theme::proceduralGlow();
    auto at = [](const oui::Image& img, int x, int y) { return img.pixels[(size_t(y) * 64 + x) * 4 + 3]; };
    EXPECT_EQ(at(star, 32, 34), 255);  // the centre
    EXPECT_EQ(at(star, 0, 0), 0);
    EXPECT_EQ(at(star, 32, 12), 255);  // the point straight up
    EXPECT_EQ(at(star, 20, 12), 0);
    EXPECT_EQ(at(star, 32, 62), 0);    // between the two lower points
    EXPECT_GE(at(glow, 31, 31), 250);
    EXPECT_EQ(at(glow, 0, 0), 0);
    EXPECT_EQ(at(glow, 0, 32), 0);  // the inscribed circle's edge
    const uint8_t* p = &glow.pixels[(size_t(31) * 64 + 31) * 4];
    EXPECT_EQ(p[0], p[3]);  // premultiplied white
}

TEST(ThemeText, EffectiveSizesAndAlignment) {
    uitest::FrameDriver d;
    oui::Theme& t = oui::theme();
    t.textScale = 1.18f;
    EXPECT_FLOAT_EQ(t.bodySize(20), 23.6f);
    EXPECT_FLOAT_EQ(t.displaySize(20), 21.8f);
    EXPECT_NEAR(t.lineH(20, oui::Role::Display), 28.34f, 1e-4);
    EXPECT_FLOAT_EQ(t.textW("abc", 20, oui::Role::Body), t.josefin.width("abc", 23.6f));
    t.textScale = 1;
    // Centring in a box of width 0 centres on x.
    d.backend.draws.clear();
    t.text("i", 100, 0, 20, oui::pal::text, oui::Align::Centre, 0, oui::Role::Body);
    ASSERT_FALSE(d.backend.draws.empty());
    const auto& v = d.backend.draws[0].v;
    const float mid = (v[0].x + v[1].x) / 2;
    EXPECT_NEAR(mid, 100, 3);
    // Display text is drawn in capitals in the fallback look.
    EXPECT_FLOAT_EQ(t.textW("abc", 20, oui::Role::Display), t.textW("ABC", 20, oui::Role::Display));
}

TEST(ThemeText, EllipsizeNeverCutsACharacter) {
    uitest::FrameDriver d;
    oui::Theme& t = oui::theme();
    EXPECT_EQ(t.ellipsize("fits", 16, 500, oui::Role::Body, false), "fits");
    EXPECT_EQ(t.ellipsize("W", 16, 1, oui::Role::Body, false), "...");
    const std::string accents = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    const float w = t.textW(accents, 16, oui::Role::Body);
    for (bool fromStart : {false, true}) {
        const std::string s = t.ellipsize(accents, 16, w * 0.6f, oui::Role::Body, fromStart);
        EXPECT_LE(t.textW(s, 16, oui::Role::Body), w * 0.6f);
        const std::string rest = fromStart ? s.substr(3) : s.substr(0, s.size() - 3);
        EXPECT_EQ(rest.size() % 2, 0u) << s;
        EXPECT_EQ(oui::utf8Decode(rest).size(), rest.size() / 2);
    }
    EXPECT_EQ(t.ellipsize("/home/user/very/long/path/to/orvanta.ipa", 16, 120, oui::Role::Body, true).substr(0, 3),
              "...");
}

TEST(ThemeDecorations, GaugeCellsBandsAndChevron) {
    uitest::FrameDriver d;
    oui::Theme& t = oui::theme();
    struct Case {
        int count;
        int fills;
    } cases[] = {{0, 0}, {3, 3}, {12, 10}, {-2, 0}};
    for (const Case& c : cases) {
        d.backend.draws.clear();
        t.gauge(0, 0, 22, c.count, true, 1);
        int fans = 0, strips = 0;
        for (const auto& dr : d.backend.draws) {
            fans += dr.prim == oui::Prim::TriangleFan;
            strips += dr.prim == oui::Prim::QuadStrip;
        }
        EXPECT_EQ(fans, c.fills) << c.count;
        EXPECT_EQ(strips, 10) << c.count;
    }
    // A strong band at strength 5 is drawn at full opacity, a plain one at 0.8.
    d.backend.draws.clear();
    t.band({0, 0, 10, 10}, true, 5);
    t.band({0, 0, 10, 10}, false, 5);
    ASSERT_EQ(d.backend.draws.size(), 2u);
    EXPECT_FLOAT_EQ(d.backend.draws[0].v[0].a, 1.0f);
    EXPECT_NEAR(d.backend.draws[1].v[0].a, 204 / 255.0f, 1e-6);
    // The chevron rests at t = 0 and is 2 units out at pi / 12 s.
    auto tipX = [&](double when) {
        d.backend.draws.clear();
        t.chevron(100, 100, 14, true, when, oui::pal::text);
        const auto& v = d.backend.draws[0].v;
        return (v[1].x + v[2].x) / 2;  // the far end of the first stroke: the tip
    };
    EXPECT_NEAR(tipX(std::numbers::pi / 12) - tipX(0), 2, 1e-3);
}

TEST(ThemeDecorations, GameGaugeUsesTheCellColumns) {
    uitest::FrameDriver d;
    ovtest::TempDir dir;
    oui::Theme& t = oui::theme();
    t.load(uitest::makeGameAssets(dir), fonts());
    t.fallback = false;
    ASSERT_TRUE(t.real);
    d.backend.draws.clear();
    t.gauge(0, 0, 16.6f, 3, true, 1);
    // The frame, then cells 1..3; cell 3 spans picture columns 33 to 50.
    ASSERT_EQ(d.backend.draws.size(), 4u);
    const auto& cell3 = d.backend.draws[3].v;
    EXPECT_NEAR(cell3[0].u * t.gaugeFillTex.w, 33, 1e-3);
    EXPECT_NEAR(cell3[1].u * t.gaugeFillTex.w, 50, 1e-3);
    EXPECT_NEAR(cell3[0].x, 33, 1e-3);
    t.load("", fonts());
    t.fallback = true;
}
