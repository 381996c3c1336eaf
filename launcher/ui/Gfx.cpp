// The renderer's window, frame mapping, clip stack, primitives and textures.
#include "ui/Gfx.h"

#include <algorithm>
#include <cmath>

#include <SDL3/SDL.h>

#include "support/icon.h"

namespace oui {

namespace {

// Vertex colour of a straight colour: premultiplied, alpha 0 in additive blending.
void colourOf(Color c, Blend b, Vertex& v) {
    // Premultiplies each channel by alpha, e.g. (255, 128, 0, 128) gives a ≈ 0.502, r ≈ 0.502, g ≈
    // 0.252, b = 0. With the backend's ONE, ONE_MINUS_SRC_ALPHA blend, an alpha of 0 keeps the
    // destination whole and adds the colour onto it.
    const float a = c.a / 255.0f;
    v.r = c.r / 255.0f * a;
    v.g = c.g / 255.0f * a;
    v.b = c.b / 255.0f * a;
    v.a = b == Blend::Add ? 0.0f : a;
}

// Texture coordinates default to 0 for untextured primitives; colourOf fills the four colour
// fields.
Vertex vert(float x, float y, Color c, Blend b, float u = 0, float v = 0) {
    Vertex out{x, y, u, v, 0, 0, 0, 0};
    colourOf(c, b, out);
    return out;
}

// std::lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int roundi(float v) { return static_cast<int>(std::lround(v)); }

// The current context's renderer and version strings ("" where GL gives none).
std::string glString(unsigned which) {
    using GetString = const unsigned char* (*)(unsigned);
    // glGetString is looked up through SDL at call time. A missing function or a null string
    // yields "".
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(which) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}
// The values of GL_RENDERER and GL_VERSION, as passed to glGetString.
constexpr unsigned kGlRenderer = 0x1F01, kGlVersion = 0x1F02;

}  // namespace

// A function-local static: one Gfx, built on the first call.
Gfx& gfx() {
    static Gfx instance;
    return instance;
}

// init only installs the OpenGL backend when none is set, so a backend set before init stays in
// use.
void Gfx::setBackend(Backend* b) { backend_ = b; }

// ---------------------------------------------------------------- window and frame

bool Gfx::init(const std::string& title, int width, int height, bool fullscreenAtStart) {
    // Asks for a 2.1 compatibility context, because the backend uses fixed-function state and
    // glBegin/glEnd, which a core profile lacks.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const SDL_WindowFlags flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIGH_PIXEL_DENSITY;
    // Attempt 0 asks for 4x multisampling and attempt 1 for none. The loop stops as soon as a
    // context exists.
    for (int attempt = 0; attempt < 2 && !context; ++attempt) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attempt == 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attempt == 0 ? 4 : 0);
        // A failed window on attempt 0 falls through to attempt 1 without multisampling; on
        // attempt 1 init gives up.
        window = SDL_CreateWindow(title.c_str(), width, height, flags);
        if (!window) {
            if (attempt == 1) {
                SDL_Log("oui: cannot create an OpenGL window: %s", SDL_GetError());
                return false;
            }
            continue;
        }
        // A failed context is torn down together with its window so the retry starts from nothing.
        context = SDL_GL_CreateContext(window);
        if (!context) {
            SDL_Log("oui: GL context (attempt %d): %s", attempt, SDL_GetError());
            SDL_DestroyWindow(window);
            window = nullptr;
            if (attempt == 1) {
                SDL_Log("oui: cannot create an OpenGL window: %s", SDL_GetError());
                return false;
            }
            continue;
        }
        // A CPU rasteriser pays for every sample of every pixel, the resolve of the whole window
        // included: there the window is made again without multisampling, which would
        // otherwise cost more than all the launcher's drawing.
        if (attempt == 0 && gfxmath::softwareRenderer(glString(kGlRenderer))) {
            SDL_Log("oui: software OpenGL (%s): no multisampling", glString(kGlRenderer).c_str());
            // Clearing context keeps the loop condition true, so attempt 1 rebuilds without
            // samples. Attempt 1 is never checked for a software renderer.
            SDL_GL_DestroyContext(context);
            context = nullptr;
            SDL_DestroyWindow(window);
            window = nullptr;
        }
    }
    // Every path that ends without both a window and a context has already returned false.
    SDL_GL_MakeCurrent(window, context);
    // The result records whether the driver accepted interval 1, which vsyncOn reports.
    vsync_ = SDL_GL_SetSwapInterval(1);
    ov::setWindowIcon(window);
    // The minimum is half the 960 x 640 canvas.
    SDL_SetWindowMinimumSize(window, 480, 320);
    if (!backend_) backend_ = glBackend();

    glInfo = glString(kGlRenderer);
    const std::string version = glString(kGlVersion);
    // glInfo reads "renderer / GL version", or just the renderer when no version string comes
    // back.
    if (!version.empty()) glInfo += " / GL " + version;
    SDL_Log("oui: %s", glInfo.c_str());
    // toggleFullscreen flips the flag, which starts false, so this turns fullscreen on.
    if (fullscreenAtStart) toggleFullscreen();
    return true;
}

void Gfx::shutdown() {
    // The kept canvas is released first, while the context it lives in still exists. The flags are
    // reset so a later init treats its first present as the first again.
    destroy(lastCanvas_);
    presented_ = keepFailed_ = keepWanted_ = false;
    if (context) SDL_GL_DestroyContext(context);
    context = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
}

void Gfx::toggleFullscreen() {
    // The flag flips even without a window; only the SDL call needs one.
    fullscreen = !fullscreen;
    if (window) SDL_SetWindowFullscreen(window, fullscreen);
}

void Gfx::begin() {
    int winW = 1, winH = 1;
    if (window) {
        // Drawable pixels and window points differ on high-density displays.
        SDL_GetWindowSizeInPixels(window, &pixelW, &pixelH);
        // When the point size cannot be read, both values fall back to 1.
        if (!SDL_GetWindowSize(window, &winW, &winH)) winW = winH = 1;
    } else {
        // Without a window the drawable takes the headless size (960 x 640 unless set), and the
        // pixel ratio is 1.
        pixelW = headlessW_;
        pixelH = headlessH_;
        winW = pixelW;
    }
    // For example, 1920 drawable pixels over a 960-point window give 2. toCanvas uses this ratio
    // to turn window points into pixels.
    pixelRatio = winW > 0 ? static_cast<float>(pixelW) / winW : 1.0f;
    const gfxmath::Mapping m = gfxmath::canvasMapping(pixelW, pixelH);
    pixelW = m.pixelW;
    pixelH = m.pixelH;
    scale = m.scale;
    offsetX = m.offsetX;
    offsetY = m.offsetY;
    // Clears the drawable, then empties the clip stack so clips pushed in the last frame do not
    // carry over. begin2DState then turns the scissor off.
    if (backend_) backend_->frameStart(pixelW, pixelH);
    clips.clear();
    begin2DState();
}

void Gfx::begin2DState() {
    // Maps canvas units to the drawable with y growing downward. For example, 1920 x 1280 pixels
    // at scale 2 with no offsets give left 0, right 960, bottom 640, top 0.
    if (backend_)
        backend_->state2D(pixelW, pixelH, -offsetX / scale, (pixelW - offsetX) / scale, (pixelH - offsetY) / scale,
                          -offsetY / scale);
    // Reapplies the top of the clip stack, so a caller returning to 2D drawing gets its scissor
    // back.
    applyScissor();
}

void Gfx::present() {
    // Without a window there is nothing to swap and nothing is kept.
    if (!window) return;
    // The first frame keeps one copy too: a software driver builds its copy path on first
    // use, which belongs in the start-up's slow first frame, not in the frame of a fade.
    if (keepWanted_ || !presented_) {
        keepCanvas();
    } else {
        destroy(lastCanvas_);  // a copy of an older frame must never pass for this one
        // Setting this makes later snapshots skip the back-buffer read, whose contents are no
        // longer defined.
        presented_ = true;
    }
    // Any copy is taken before the swap, because the back buffer is undefined afterwards.
    SDL_GL_SwapWindow(window);
}

// The whole drawable in canvas units. Its origin is negative when the canvas sits inset, e.g.
// offsetX 100 at scale 1 gives x = -100.
RectF Gfx::visible() const { return {-offsetX / scale, -offsetY / scale, pixelW / scale, pixelH / scale}; }

void Gfx::toCanvas(float wx, float wy, float& cx, float& cy) const {
    // For example, window x 200 at ratio 2, offsetX 80 and scale 2 gives (400 - 80) / 2 = 160.
    cx = (wx * pixelRatio - offsetX) / scale;
    cy = (wy * pixelRatio - offsetY) / scale;
}

void Gfx::toPixels(const RectF& r, int& x, int& y, int& w, int& h) const {
    x = roundi(r.x * scale + offsetX);
    w = roundi(r.w * scale);
    h = roundi(r.h * scale);
    // Flips to GL's bottom-up rows. With pixelH 1280, scale 2, no offset, and r.y 0, r.h 10, this
    // gives y = 1280 - 20 = 1260.
    y = roundi(pixelH - ((r.y + r.h) * scale + offsetY));
}

// ---------------------------------------------------------------- clipping

void Gfx::pushClip(const Rect& r) {
    // A nested clip is cut down to its parent's box, so a child never draws outside it. Popping
    // restores the parent.
    clips.push_back(clips.empty() ? r : gfxmath::intersect(clips.back(), r));
    applyScissor();
}

void Gfx::popClip() {
    // Popping an empty stack is ignored, and the scissor is reapplied either way.
    if (!clips.empty()) clips.pop_back();
    applyScissor();
}

void Gfx::applyScissor() {
    if (!backend_) return;
    if (clips.empty()) {
        backend_->scissor(false, 0, 0, 0, 0);
        return;
    }
    // The mapping is rebuilt from the current frame's fields, so the scissor matches what begin
    // computed.
    gfxmath::Mapping m;
    m.pixelW = pixelW;
    m.pixelH = pixelH;
    m.scale = scale;
    m.offsetX = offsetX;
    m.offsetY = offsetY;
    const Rect box = gfxmath::scissorBox(clips.back(), m);
    backend_->scissor(true, box.x, box.y, box.w, box.h);
}

// ---------------------------------------------------------------- primitives

void Gfx::fillF(float x, float y, float w, float h, Color c, Blend b) {
    // A zero alpha premultiplies every channel to 0, so nothing would show in either blend.
    if (!backend_ || c.a == 0 || w <= 0 || h <= 0) return;
    const Vertex v[4] = {vert(x, y, c, b), vert(x + w, y, c, b), vert(x + w, y + h, c, b), vert(x, y + h, c, b)};
    backend_->submit(Prim::Quads, v, 4, 0);
}

void Gfx::gradientH(const Rect& r, Color left, Color right) {
    if (!backend_) return;
    const float x = r.x, y = r.y, w = r.w, h = r.h;
    // Colours are interpolated across the quad by smooth shading. No alpha or size check is made
    // here.
    const Vertex v[4] = {vert(x, y, left, Blend::Normal), vert(x + w, y, right, Blend::Normal),
                         vert(x + w, y + h, right, Blend::Normal), vert(x, y + h, left, Blend::Normal)};
    backend_->submit(Prim::Quads, v, 4, 0);
}

void Gfx::line(float x0, float y0, float x1, float y1, float width, Color c, Blend b) {
    if (!backend_ || c.a == 0) return;
    const float dx = x1 - x0, dy = y1 - y0;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Guards the division by len for a zero-length segment.
    if (len < 0.0001f) return;
    // Offsets half the width along the normal. For example, (0,0) to (10,0) at width 4 gives nx =
    // 0, ny = 2, a band from y = -2 to 2.
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    const Vertex v[4] = {vert(x0 + nx, y0 + ny, c, b), vert(x1 + nx, y1 + ny, c, b), vert(x1 - nx, y1 - ny, c, b),
                         vert(x0 - nx, y0 - ny, c, b)};
    backend_->submit(Prim::Quads, v, 4, 0);
}

void Gfx::polyline(const float* xy, int n, float width, Color c, bool closed, Blend b) {
    if (n < 2 || c.a == 0) return;
    // A closed line adds the segment from the last point back to the first through k % n. For
    // example, n = 3 closed runs k = 3 as a = 2, e = 0.
    const int segments = closed ? n : n - 1;
    for (int k = 1; k <= segments; ++k) {
        const int a = k - 1, e = k % n;
        line(xy[2 * a], xy[2 * a + 1], xy[2 * e], xy[2 * e + 1], width, c, b);
    }
    // Each segment is its own quad, so wide lines leave notches at the joints. A square of 0.7 ×
    // width (2.8 at width 4) centred on each point fills them.
    if (width > 1.5f)
        for (int i = 0; i < n; ++i)
            fillF(xy[2 * i] - 0.35f * width, xy[2 * i + 1] - 0.35f * width, 0.7f * width, 0.7f * width, c, b);
}

void Gfx::ellipse(float cx, float cy, float rx, float ry, float t, Color c, int segments, Blend b) {
    if (!backend_ || c.a == 0 || segments < 1) return;
    std::vector<Vertex> v;
    v.reserve(2 * (segments + 1));
    // The ring spans radius ± t/2, e.g. rx 10, t 4 gives 12 outside and 8 inside. The inner radius
    // stops at 0.
    const float irx = std::max(rx - t / 2, 0.0f), iry = std::max(ry - t / 2, 0.0f);
    // Running to i = segments repeats angle 0 at 2π, which closes the strip.
    for (int i = 0; i <= segments; ++i) {
        const float ang = static_cast<float>(i) / segments * 6.2831855f;
        const float co = std::cos(ang), si = std::sin(ang);
        v.push_back(vert(cx + (rx + t / 2) * co, cy + (ry + t / 2) * si, c, b));
        v.push_back(vert(cx + irx * co, cy + iry * si, c, b));
    }
    backend_->submit(Prim::QuadStrip, v.data(), static_cast<int>(v.size()), 0);
}

void Gfx::fillEllipse(float cx, float cy, float rx, float ry, Color c, int segments, Blend b) {
    if (!backend_ || c.a == 0 || segments < 1) return;
    std::vector<Vertex> v;
    v.reserve(segments + 2);
    // The centre comes first as the fan's hub, then segments + 1 rim points that close on
    // themselves.
    v.push_back(vert(cx, cy, c, b));
    for (int i = 0; i <= segments; ++i) {
        const float ang = static_cast<float>(i) / segments * 6.2831855f;
        v.push_back(vert(cx + rx * std::cos(ang), cy + ry * std::sin(ang), c, b));
    }
    backend_->submit(Prim::TriangleFan, v.data(), static_cast<int>(v.size()), 0);
}

void Gfx::frame(const Rect& r, float t, Color c) {
    // Top and bottom bars span the full width, and the sides fill only the gap between them, so
    // translucent corners are not drawn twice. For example, h 10, t 2 gives sides 6 tall starting
    // at y + 2.
    fillF(r.x, r.y, r.w, t, c);
    fillF(r.x, r.y + r.h - t, r.w, t, c);
    fillF(r.x, r.y + t, t, r.h - 2 * t, c);
    fillF(r.x + r.w - t, r.y + t, t, r.h - 2 * t, c);
}

// ---------------------------------------------------------------- textures

Tex Gfx::texture(const Image& img, bool mipmaps, bool linear) {
    // An empty image, or no backend, yields a Tex with id 0.
    if (!backend_ || img.w <= 0 || img.h <= 0) return {};
    std::vector<Image> levels;
    levels.push_back(img);
    if (mipmaps) {
        // levels[0] is the base picture, followed by the chain down to 1 x 1.
        std::vector<Image> chain = gfxmath::mipChain(img);
        for (auto& l : chain) levels.push_back(std::move(l));
    }
    const uint32_t id = backend_->upload(levels, linear, mipmaps);
    // A failed upload yields an empty Tex rather than one with a size and no texture.
    if (id == 0) return {};
    return {id, img.w, img.h};
}

void Gfx::destroy(Tex& t) {
    // The value is reset even without a backend, so the stale id is never drawn or released twice.
    if (t.id != 0 && backend_) backend_->release(t.id);
    t = {};
}

void Gfx::quadTex(const Tex& t, const RectF& src, float cx, float cy, float w, float h, float angle, Color c,
                  Blend b) {
    if (!backend_ || t.id == 0 || c.a == 0 || t.w <= 0 || t.h <= 0) return;
    // Source pixels become normalised coordinates, e.g. src.x 64, w 32 on a 256-wide texture gives
    // u0 0.25, u1 0.375.
    const float u0 = src.x / t.w, u1 = (src.x + src.w) / t.w;
    float v0 = src.y / t.h, v1 = (src.y + src.h) / t.h;
    // Flipping v lets bottom-up copies such as the kept canvas draw upright.
    if (t.bottomUp) {
        v0 = 1 - v0;
        v1 = 1 - v1;
    }
    // Each corner offset from the centre is rotated by angle in radians. In the y-down canvas a
    // positive angle turns clockwise on screen.
    const float co = std::cos(angle), si = std::sin(angle);
    auto corner = [&](float u, float v, float tu, float tv) {
        return vert(cx + u * co - v * si, cy + u * si + v * co, c, b, tu, tv);
    };
    const Vertex v[4] = {corner(-w / 2, -h / 2, u0, v0), corner(w / 2, -h / 2, u1, v0), corner(w / 2, h / 2, u1, v1),
                         corner(-w / 2, h / 2, u0, v1)};
    backend_->submit(Prim::Quads, v, 4, t.id);
}

void Gfx::draw(const Tex& t, float x, float y, float w, float h, Color c, Blend b) {
    // Converts the top-left position to the centre that quadTex expects, and uses the whole
    // texture.
    quadTex(t, {0, 0, float(t.w), float(t.h)}, x + w / 2, y + h / 2, w, h, 0, c, b);
}

void Gfx::drawRegion(const Tex& t, const RectF& src, const RectF& dst, Color c, Blend b, float angle) {
    quadTex(t, src, dst.x + dst.w / 2, dst.y + dst.h / 2, dst.w, dst.h, angle, c, b);
}

void Gfx::drawCentered(const Tex& t, float cx, float cy, float w, float h, float angle, Color c, Blend b) {
    quadTex(t, {0, 0, float(t.w), float(t.h)}, cx, cy, w, h, angle, c, b);
}

// ---------------------------------------------------------------- read-back

bool Gfx::canvasPixels(int& x, int& y, int& w, int& h) const {
    // The 960 x 640 canvas in window pixels, with y counted from the bottom. At scale 2 with no
    // offsets on a 1280-pixel-tall drawable, y = 0, w = 1920, h = 1280.
    x = roundi(offsetX), w = roundi(960 * scale), h = roundi(640 * scale);
    y = roundi(pixelH - (640 * scale + offsetY));
    // The box is clamped to the drawable; false means none of the canvas is on screen.
    x = std::max(x, 0);
    y = std::max(y, 0);
    w = std::min(w, pixelW - x);
    h = std::min(h, pixelH - y);
    return w > 0 && h > 0;
}

bool Gfx::readCanvas(Image& out, int outW, int outH) {
    if (!backend_) return false;
    int x = 0, y = 0, w = 0, h = 0;
    if (!canvasPixels(x, y, w, h)) return false;
    std::vector<uint8_t> rows;
    if (!backend_->readPixels(x, y, w, h, rows)) return false;
    // A width or height below 1 keeps the native size. resample returns top-down rows with opaque
    // alpha.
    out = gfxmath::resample(rows, w, h, outW < 1 || outH < 1 ? w : outW, outW < 1 || outH < 1 ? h : outH);
    return true;
}

void Gfx::keepCanvas() {
    int x = 0, y = 0, w = 0, h = 0;
    if (!backend_ || !canvasPixels(x, y, w, h)) {
        // Drops any older copy so canvasSnapshot cannot hand out a frame that was not kept.
        destroy(lastCanvas_);
        return;
    }
    // A copy on the GPU: no read-back, no stall, and the texture is reused while the size holds.
    const bool resize = lastCanvas_.w != w || lastCanvas_.h != h;
    const uint32_t id = backend_->keepPixels(lastCanvas_.id, resize, x, y, w, h);
    // On failure the backend has deleted the texture it was given.
    lastCanvas_ = id == 0 ? Tex{} : Tex{id, w, h, true};
    // Logs once per run of failures; the first success clears keepFailed_, so a later failure logs
    // again.
    if (id == 0 && !keepFailed_) SDL_Log("oui: the finished canvas cannot be kept; theme changes will not fade");
    keepFailed_ = id == 0;
    // Set even on failure: a frame has been shown, so the back buffer must not be read later.
    presented_ = true;
}

Tex Gfx::canvasSnapshot() {
    if (lastCanvas_.id != 0) {
        // Handed over whole; keeping stops until it is asked for again.
        const Tex t = lastCanvas_;
        // The caller now owns the texture, so it is cleared here and never released twice.
        lastCanvas_ = {};
        keepWanted_ = false;
        return t;
    }
    // Once a frame has been shown the back buffer holds nothing defined: no snapshot
    // rather than a picture of whatever the driver left there.
    if (presented_) return {};
    Image img;
    // Reads the back buffer at native size, then uploads it with linear filtering and no mipmaps.
    if (!readCanvas(img, 0, 0)) return {};
    return texture(img, false, true);
}

}  // namespace oui
