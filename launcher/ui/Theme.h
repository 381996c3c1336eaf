#pragma once
// The launcher's look and sound: fonts of the two text roles, the game's pictures or the
// built-in fallback, UI sounds, the palette and the decorations drawn from them.
#include <array>
#include <functional>
#include <string>

#include "ui/Font.h"
#include "ui/Gfx.h"

namespace oui {

enum class Align { Left = 0, Centre = 1, Right = 2 };
enum class Role { Display = 0, Body = 1 };

namespace pal {
inline constexpr Color text{255, 255, 255, 255};
inline constexpr Color textSoft{200, 200, 200, 255};
inline constexpr Color textDim{140, 140, 140, 255};
inline constexpr Color focus{255, 0, 0, 255};
inline constexpr Color pink{255, 0, 166, 255};
inline constexpr Color purple{166, 0, 255, 255};
inline constexpr Color good{107, 149, 96, 255};
inline constexpr Color warn{224, 23, 96, 255};
inline constexpr Color rippleRed{218, 0, 61, 255};
inline constexpr Color band{158, 154, 143, 255};
inline constexpr std::array<Color, 10> gauge{{{107, 149, 96, 255},
                                              {16, 155, 126, 255},
                                              {20, 145, 163, 255},
                                              {16, 113, 159, 255},
                                              {90, 94, 161, 255},
                                              {172, 105, 152, 255},
                                              {195, 80, 111, 255},
                                              {210, 53, 115, 255},
                                              {224, 23, 96, 255},
                                              {232, 16, 51, 255}}};
}  // namespace pal

// The game theme's pictures read from an assets folder and made ready for upload: decoding
// and cutting touch no OpenGL and no theme state, so they may run on any thread.
struct ThemePictures {
    std::string assetsDir;  // the folder as the theme holds it (ending in a separator), or empty
    bool gameFiles = false;  // "font.png" and "title.png" exist: the game theme is to be built
    bool fontLoaded = false;
    Image font;  // "font.png"
    Image logo;  // cut out of "title.png", turned and masked; empty when unusable
    // "panel.png" .. "hane.png" in the theme's order; an image that did not load stays empty.
    std::array<Image, 8> pics;
};

class Theme {
public:
    Font gameFont;
    Font poiret;
    Font josefin;
    Tex logoTex;
    Tex starTex;
    Tex glowTex;
    Tex bandTex;
    Tex gaugeFrameTex;
    Tex gaugeFillTex;
    Tex chickTex;
    Tex rocketTex;
    Tex featherTex;
    Tex procStarTex;
    Tex procGlowTex;
    std::string assetsDir;
    bool real = false;
    bool fallback = false;
    float textScale = 1;

    // Test seam: told the file of every UI sound asked for, whether or not it can play.
    std::function<void(const std::string&)> soundHook;

    void load(const std::string& assetsFolder, const std::string& fontsFolder);
    // load() in two halves: the pictures (any thread), then their upload (UI thread).
    static ThemePictures readPictures(const std::string& assetsFolder);
    void apply(ThemePictures pictures, const std::string& fontsFolder);
    Font& font(Role role);
    std::string musicPath() const;

    // UI sounds (silent unless the game theme was built).
    void sndMove();
    void sndConfirm();
    void sndBack();
    void sndError();
    void sndStep();
    void sndRocket();

    // Text by role (sizes are scaled by textScale here).
    float textW(const std::string& text, float px, Role role);
    float lineH(float px, Role role);
    std::string ellipsize(const std::string& text, float px, float maxWidth, Role role, bool fromStart);
    void text(const std::string& text, float x, float y, float px, Color c, Align align, float boxW, Role role);
    void textMid(const std::string& text, float x, float y, float boxH, float px, Color c, Align align, float boxW,
                 Role role);

    // Decorations.
    void band(const Rect& r, bool strong, float strength);
    void panel(const Rect& r);
    void gauge(float x, float y, float cellW, int count, bool active, float alpha);
    void oval(float x, float y, float cellW, bool filled, bool active, float alpha);
    void chevron(float x, float y, float size, bool right, double t, Color c);
    void star(float cx, float cy, float size, Color c, float angle, Blend b);
    void glow(float cx, float cy, float size, Color c);
    float logo(float x, float y, float h, float alpha);

    // The game-theme form of a decoration applies (real, not fallback, picture present).
    bool gameLook(const Tex& t) const { return real && !fallback && t.id != 0; }
    // The display role is drawn with the game's bitmap font.
    bool displayIsBitmap() const { return real && !fallback; }
    float bodySize(float px) const { return px * textScale; }
    float displaySize(float px) const { return px * (1 + (textScale - 1) / 2); }

    // Built-in sprites, exposed for tests.
    static Image proceduralStar();
    static Image proceduralGlow();

private:
    void buildReal(ThemePictures& pictures);
    void buildProcedural();
    void sound(const char* file, float level);
    float poiretSize(float s);
};

Theme& theme();

// "abc" -> "ABC" for ASCII letters only.
std::string upperAscii(const std::string& s);

}  // namespace oui
