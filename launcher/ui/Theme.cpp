// The theme: building it from the imported pictures or the fallback, procedural sprites, UI sounds.
#include "ui/Theme.h"

#include <cmath>
#include <numbers>

#include <SDL3/SDL_log.h>

#include "support/fileio.h"
#include "ui/Audio.h"

namespace oui {

// A function-local static, so every caller shares the one Theme, built on the first call.
Theme& theme() {
    static Theme instance;
    return instance;
}

// Only the bytes 'a' to 'z' move down by 32 to their capitals. Any other byte, including every
// byte of a multibyte UTF-8 character, is copied unchanged.
std::string upperAscii(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return out;
}

// Body text is always Josefin. Display text uses the game's bitmap font only while the game theme
// is built and fallback is off; otherwise it uses Poiret.
Font& Theme::font(Role role) {
    if (role == Role::Body) return josefin;
    return real && !fallback ? gameFont : poiret;
}

// Returns an empty path unless the game theme is built, so the title music comes only from the
// game's assets folder.
std::string Theme::musicPath() const { return real ? assetsDir + "oa_title_fine.caf" : std::string(); }

// Runs both halves on the calling thread: the read, then the upload.
void Theme::load(const std::string& A, const std::string& F) { apply(readPictures(A), F); }

namespace {
// Pairs a picture file with the Theme texture member it fills, and gives the mip flag handed to
// gfx().texture for it.
struct PicFile {
    const char* file;
    Tex Theme::*tex;
    bool mip;
};
// The order must match ThemePictures::pics. readPictures loads pics[i] from kPics[i].file, and
// buildReal uploads pics[i] into kPics[i].tex, so one index ties a file to its texture.
constexpr PicFile kPics[8] = {{"panel.png", &Theme::starTex, true},          {"particle.png", &Theme::glowTex, true},
                              {"background.png", &Theme::bandTex, false},    {"newlife_waku.png", &Theme::gaugeFrameTex, true},
                              {"newlife_naka.png", &Theme::gaugeFillTex, true}, {"space_hiyoko(32pix).png", &Theme::chickTex, true},
                              {"hiyoko_rocket.png", &Theme::rocketTex, true}, {"hane.png", &Theme::featherTex, true}};
}  // namespace

ThemePictures Theme::readPictures(const std::string& A) {
    ThemePictures p;
    p.assetsDir = A;
    // A separator is appended so file names can be added directly. An empty folder stays empty,
    // which keeps gameFiles false.
    if (!A.empty() && A.back() != '/' && A.back() != '\\') p.assetsDir += "/";
    const std::string& dir = p.assetsDir;
    // font.png and title.png must both exist. If either is missing, the result carries only the
    // folder and nothing is decoded.
    p.gameFiles = !dir.empty() && ov::fileExists(dir + "font.png") && ov::fileExists(dir + "title.png");
    if (!p.gameFiles) return p;
    // Without the font nothing else is read.
    p.fontLoaded = p.font.load(dir + "font.png");
    if (!p.fontLoaded) return p;
    Image title;
    // The logo is cut from a fixed region, turned counter-clockwise and given alpha from
    // brightness. A title below the size check leaves the logo empty, so buildReal makes no
    // logoTex and real stays false.
    if (title.load(dir + "title.png") && title.w >= 290 && title.h >= 440) {
        p.logo = title.crop(100, 38, 148, 404).rotatedCCW();
        p.logo.alphaFromLuminance();
    }
    // A picture that fails to load keeps width 0, and buildReal skips it.
    for (size_t i = 0; i < p.pics.size(); ++i) p.pics[i].load(dir + kPics[i].file);
    return p;
}

// Every game texture and the bitmap font are dropped first, so calling again with another folder,
// or with none, leaves no stale picture. real is cleared and only buildReal can set it again. The
// procedural sprites and the OFL fonts are kept.
void Theme::apply(ThemePictures pictures, const std::string& F) {
    for (Tex* t : {&logoTex, &starTex, &glowTex, &bandTex, &gaugeFrameTex, &gaugeFillTex, &chickTex, &rocketTex,
                   &featherTex})
        gfx().destroy(*t);
    gameFont.release();
    real = false;
    assetsDir = pictures.assetsDir;
    // The OFL fonts are loaded once, keyed on poiret, so a failed Poiret load is tried again on
    // the next call.
    if (!poiret.loaded()) {
        poiret.loadTTF(F + "PoiretOne-Regular.ttf");
        josefin.loadTTF(F + "JosefinSans-Light.ttf");
        josefin.fallback = &poiret;
        poiret.tracking = 0.06f;
        if (!poiret.loaded()) SDL_Log("oui: OFL font missing in %s", F.c_str());
        // Without the body font every body text disappears: say so as loudly as for the display font.
        if (!josefin.loaded()) SDL_Log("oui: OFL font missing in %s (JosefinSans-Light.ttf)", F.c_str());
    }
    // Id 0 means the procedural sprites have not been uploaded yet, so they are built once.
    if (procStarTex.id == 0) buildProcedural();
    if (pictures.gameFiles) buildReal(pictures);
}

void Theme::buildReal(ThemePictures& p) {
    if (!p.fontLoaded) return;
    if (!gameFont.loadBitmap(p.font, 25, "abcdefghijklmnopqrstuvwxyz0123456789")) return;
    gameFont.fallback = &poiret;
    gameFont.tracking = 0.2f;
    if (p.logo.w > 0) logoTex = gfx().texture(p.logo, true, true);
    for (size_t i = 0; i < p.pics.size(); ++i)
        if (p.pics[i].w > 0) this->*kPics[i].tex = gfx().texture(p.pics[i], kPics[i].mip, true);
    // real depends only on the logo. Other pictures may be uploaded while real stays false, and
    // gameLook then ignores them.
    real = logoTex.id != 0;
}

// Draws a white five-pointed star, 64 by 64. The ten vertices alternate between the outer radius,
// 30.72, and the inner radius, about 12.9, and the centre sits 2.56 px below the middle.
Image Theme::proceduralStar() {
    Image img;
    img.w = img.h = 64;
    img.pixels.assign(64 * 64 * 4, 0);
    float vx[10], vy[10];
    const float outer = 0.48f * 64, inner = 0.42f * outer;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const double ang = -std::numbers::pi / 2 + i * std::numbers::pi / 5;  // one point straight up, 36 degrees apart
        vx[i] = 32.0f + r * float(std::cos(ang));
        vy[i] = 34.56f + r * float(std::sin(ang));
    }
    // An even-odd crossing test: each polygon edge that crosses the horizontal line through the
    // point, to the point's right, flips the result.
    auto inside = [&](float px, float py) {
        bool in = false;
        for (int i = 0, j = 9; i < 10; j = i++)
            if ((vy[i] > py) != (vy[j] > py) && px < (vx[j] - vx[i]) * (py - vy[i]) / (vy[j] - vy[i]) + vx[i])
                in = !in;
        return in;
    };
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Samples each pixel on a 4 by 4 grid. A pixel half inside the star counts 8 of 16,
            // giving 8*255/16 = 127.
            int count = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) count += inside(x + (i + 0.5f) / 4, y + (j + 0.5f) / 4);
            const uint8_t v = uint8_t(count * 255 / 16);
            uint8_t* p = &img.pixels[(size_t(y) * 64 + x) * 4];
            p[0] = p[1] = p[2] = p[3] = v;
        }
    return img;
}

// c falls from 1 at the centre to 0 at distance 1, which is where the edge midpoints lie. The
// smoothstep 3c²-2c³ then softens it: c = 0.5 gives 0.5, which rounds to 128, and the corners stay
// 0.
Image Theme::proceduralGlow() {
    Image img;
    img.w = img.h = 64;
    img.pixels.assign(64 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float u = 2 * (x + 0.5f) / 64 - 1, v = 2 * (y + 0.5f) / 64 - 1;
            const float c = std::max(1 - std::sqrt(u * u + v * v), 0.0f);
            const uint8_t val = uint8_t(std::lround((3 - 2 * c) * c * c * 255));
            uint8_t* p = &img.pixels[(size_t(y) * 64 + x) * 4];
            p[0] = p[1] = p[2] = p[3] = val;
        }
    return img;
}

void Theme::buildProcedural() {
    procStarTex = gfx().texture(proceduralStar(), true, true);
    procGlowTex = gfx().texture(proceduralGlow(), true, true);
}

// The hook hears every request even when nothing plays. Playback needs real, because the sound
// files are read from the game's assets folder.
void Theme::sound(const char* file, float level) {
    if (soundHook) soundHook(file);
    if (real) audio::play(assetsDir + file, level);
}
void Theme::sndMove() { sound("oa_SE_touch2.caf", 0.35f); }
void Theme::sndConfirm() { sound("oa_SE_kettei.caf", 0.6f); }
void Theme::sndBack() { sound("oa_SE_quit.caf", 0.5f); }
void Theme::sndError() { sound("oa_SE_NGhit.caf", 0.5f); }
void Theme::sndStep() { sound("oa_SE_text2.caf", 0.4f); }
void Theme::sndRocket() { sound("oa_SE_hiyokorocket2.caf", 0.7f); }

}  // namespace oui
