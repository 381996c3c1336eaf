#pragma once
// The launcher's 2D renderer: its one window and GL context, the 960 x 640 canvas
// mapped into it, clipping, primitives, textures and read-back.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_GLContextState;

namespace oui {

constexpr float kCanvasW = 960.0f;
constexpr float kCanvasH = 640.0f;

// Straight-alpha colour; the renderer premultiplies when it draws.
struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    Color fade(float k) const;
    static Color lerp(Color a, Color b, float t);
    bool operator==(const Color&) const = default;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};
struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
};

enum class Blend { Normal = 0, Add = 1 };

// An uploaded texture; a plain value, destroyed by whoever stored it (Gfx::destroy).
struct Tex {
    uint32_t id = 0;
    int32_t w = 0, h = 0;
    // Rows stored bottom-up, as a copy of the drawable holds them; drawn upright all the same.
    bool bottomUp = false;
};

// RGBA8 pixels, rows top-down, premultiplied once loaded.
struct Image {
    int32_t w = 0, h = 0;
    std::vector<uint8_t> pixels;

    bool load(const std::string& path);
    void alphaFromLuminance();
    Image crop(int x, int y, int cw, int ch) const;
    Image rotatedCCW() const;
};

// What the renderer asks of the graphics API. OpenGL by default; tests put a recorder in.
struct Vertex {
    float x, y, u, v, r, g, b, a;
};
enum class Prim { Quads, QuadStrip, TriangleFan };

class Backend {
public:
    virtual ~Backend() = default;
    // Viewport over the drawable, scissor off, clear to opaque black.
    virtual void frameStart(int pixelW, int pixelH) = 0;
    // Orthographic canvas projection and the fixed 2D state.
    virtual void state2D(int pixelW, int pixelH, float left, float right, float bottom, float top) = 0;
    virtual void scissor(bool on, int x, int y, int w, int h) = 0;
    virtual void submit(Prim prim, const Vertex* v, int n, uint32_t tex) = 0;
    // levels[0] is the base picture; more entries are its mipmaps.
    virtual uint32_t upload(const std::vector<Image>& levels, bool linear, bool mipmaps) = 0;
    virtual void release(uint32_t id) = 0;
    // Bottom-up RGBA rows of the back buffer.
    virtual bool readPixels(int x, int y, int w, int h, std::vector<uint8_t>& out) = 0;
    // Copies a rectangle of the back buffer (window pixels, y from the bottom) into texture `tex`,
    // made anew at that size when `tex` is 0 or `resize` is set. Returns the texture; 0 when nothing
    // was kept (then `tex` is deleted). A backend without a drawable keeps nothing.
    virtual uint32_t keepPixels(uint32_t tex, bool resize, int x, int y, int w, int h) {
        (void)tex, (void)resize, (void)x, (void)y, (void)w, (void)h;
        return 0;
    }
};

// The pure arithmetic of the renderer, for tests.
namespace gfxmath {
struct Mapping {
    int pixelW = 960, pixelH = 640;
    float scale = 1, offsetX = 0, offsetY = 0;
};
Mapping canvasMapping(int pixelW, int pixelH);
Rect intersect(const Rect& top, const Rect& r);
// Scissor box in GL window pixels (y from the bottom); width and height never negative.
Rect scissorBox(const Rect& clip, const Mapping& m);
// One box-filtered level down: max(1, w/2) x max(1, h/2).
Image halve(const Image& src);
// The whole chain below level 0, ending with a 1 x 1 level (empty for a 1 x 1 image).
std::vector<Image> mipChain(const Image& base);
// Bilinear resample of bottom-up RGBA rows into a top-down image with opaque alpha.
Image resample(const std::vector<uint8_t>& bottomUp, int w, int h, int outW, int outH);
// An OpenGL renderer string naming a driver that rasterises on the CPU.
bool softwareRenderer(const std::string& renderer);
}  // namespace gfxmath

class Gfx {
public:
    SDL_Window* window = nullptr;
    SDL_GLContextState* context = nullptr;
    int pixelW = 0, pixelH = 0;
    float scale = 1;
    float offsetX = 0, offsetY = 0;
    float pixelRatio = 1;
    bool fullscreen = false;
    std::vector<Rect> clips;
    std::string glInfo;

    // Window and frame.
    bool init(const std::string& title, int width, int height, bool fullscreenAtStart);
    void shutdown();
    void toggleFullscreen();
    void begin();
    void begin2DState();
    void present();
    RectF visible() const;
    void toCanvas(float wx, float wy, float& cx, float& cy) const;
    void toPixels(const RectF& r, int& x, int& y, int& w, int& h) const;

    // Clipping.
    void pushClip(const Rect& r);
    void popClip();

    // Primitives; colours are straight alpha.
    void fillF(float x, float y, float w, float h, Color c, Blend b = Blend::Normal);
    void gradientH(const Rect& r, Color left, Color right);
    void line(float x0, float y0, float x1, float y1, float width, Color c, Blend b = Blend::Normal);
    void polyline(const float* xy, int n, float width, Color c, bool closed, Blend b = Blend::Normal);
    void ellipse(float cx, float cy, float rx, float ry, float thickness, Color c, int segments,
                 Blend b = Blend::Normal);
    void fillEllipse(float cx, float cy, float rx, float ry, Color c, int segments, Blend b = Blend::Normal);
    void frame(const Rect& r, float thickness, Color c);

    // Textures.
    Tex texture(const Image& img, bool mipmaps, bool linear);
    void destroy(Tex& t);
    void draw(const Tex& t, float x, float y, float w, float h, Color c, Blend b = Blend::Normal);
    void drawRegion(const Tex& t, const RectF& src, const RectF& dst, Color c, Blend b, float angle);
    void drawCentered(const Tex& t, float cx, float cy, float w, float h, float angle, Color c, Blend b);

    // Read-back.
    bool readCanvas(Image& out, int outW, int outH);
    // Asks present() to keep a copy of each finished canvas until canvasSnapshot() takes one.
    // The back buffer is undefined after a swap, so a snapshot needs a copy made before it;
    // copying every frame would cost a full-screen pass for nothing most of the time, so the
    // caller asks a frame ahead (a theme read on a worker, a box that may remove the theme).
    void keepCanvasFrames() { keepWanted_ = true; }
    // The canvas of the last presented frame as a texture the caller owns, when a copy was
    // kept (once per presented frame; id 0 afterwards, and when no copy was asked for). Only
    // before the first present is the back buffer read.
    Tex canvasSnapshot();

    // Seams: a backend other than OpenGL, and a fixed drawable size while no window exists.
    void setBackend(Backend* b);
    Backend* backend() const { return backend_; }
    void setHeadlessSize(int w, int h) { headlessW_ = w; headlessH_ = h; }
    // The swap interval the driver accepted (false: the swap does not pace the loop).
    bool vsyncOn() const { return vsync_; }

private:
    void applyScissor();
    bool canvasPixels(int& x, int& y, int& w, int& h) const;
    void keepCanvas();
    void quadTex(const Tex& t, const RectF& src, float cx, float cy, float w, float h, float angle, Color c,
                 Blend b);
    Backend* backend_ = nullptr;
    int headlessW_ = 960, headlessH_ = 640;
    bool vsync_ = false;
    Tex lastCanvas_;
    bool presented_ = false, keepFailed_ = false, keepWanted_ = false;
};

Gfx& gfx();
// The OpenGL backend (created on first use).
Backend* glBackend();

}  // namespace oui
