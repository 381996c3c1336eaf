// Putting the finished frame on the window: black clear, border decoration in
// the margins, the picture turned by the orientation, then the overlays.
#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/gl_fbo.h"
#include "platform/platform.h"
#include "platform/present_draw.h"
#include "platform/state.h"
#include "platform/targets.h"

namespace plat {

namespace {

// Touch marker positions in device points; setTouchOverlay replaces the whole list, and
// drawTouchMarkers reads it on each present.
std::vector<std::pair<float, float>> g_touchOverlay;

// Saves every GL attribute, the client state and all three matrices. It then sets an orthographic
// projection in window pixels with y pointing down, clears to black and disables the
// fixed-function features the game may have left on, so each drawing step starts from a known
// state. It must be paired with popState.
void pushState(int W, int H) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, W, H, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, W, H);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (GLenum cap : {GL_LIGHTING, GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_ALPHA_TEST, GL_FOG,
                       GL_COLOR_MATERIAL, GL_TEXTURE_2D})
        glDisable(cap);
    for (GLenum arr : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY})
        glDisableClientState(arr);
}

// Pops the three matrix stacks pushed by pushState, then the client and server attributes; the
// matrix mode itself is restored by the attribute pop.
void popState() {
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

// Draws the resolved game texture with its colour replacing the vertex colour; any filter setting
// other than "nearest" gives linear filtering. The texture is unbound afterwards.
void drawPicture(const Viewrect& rect) {
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBindTexture(GL_TEXTURE_2D, g_resolveTex);
    const GLint filter = g_cfg.display.filter == "nearest" ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glColor4f(1, 1, 1, 1);
    drawFrameQuad(rect);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Blended 2-pixel lines with texturing off, shared by the pointer ring and the touch markers.
void beginLines() {
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(2);
}

void drawPointerRing(const Viewrect& rect) {
    // The ring shows only within 4 seconds of pointer use. Idle starts at 1e9, so the ring stays
    // hidden until the pointer is first used, and a NaN idle also hides it.
    if (!(g_map.pointerIdle() <= 4.0)) return;
    // c is window pixels per frame unit, so the ring radii of 10 (idle) and 7 (pressed) grow with
    // the picture.
    const float c = rect.w / static_cast<float>(frameSize(g_orient).w);
    float wx = 0, wy = 0;
    deviceToWindowIn(rect, g_orient, g_map.pointerX(), g_map.pointerY(), wx, wy);
    beginLines();
    glColor4f(1, 1, 1, 0.8f);
    drawRing(wx, wy, c * (g_map.pointerPressed() ? 7.0f : 10.0f));
}

// Each marker is two concentric rings of 14 and 5 units, the inner one fainter.
void drawTouchMarkers(const Viewrect& rect) {
    if (g_touchOverlay.empty()) return;
    const float c = rect.w / static_cast<float>(frameSize(g_orient).w);
    beginLines();
    for (const auto& p : g_touchOverlay) {
        float wx = 0, wy = 0;
        deviceToWindowIn(rect, g_orient, p.first, p.second, wx, wy);
        glColor4f(1, 0.35f, 0.75f, 0.9f);
        drawRing(wx, wy, 14 * c);
        glColor4f(1, 0.35f, 0.75f, 0.5f);
        drawRing(wx, wy, 5 * c);
    }
}

}  // namespace

void drawRing(float cx, float cy, float radius) {
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < 24; ++k) {
        // 24 steps of 0.2618 rad make one full turn, and GL_LINE_LOOP joins the last point back to
        // the first.
        const float a = static_cast<float>(k) * 0.2618f;
        glVertex2f(cx + std::cos(a) * radius, cy + std::sin(a) * radius);
    }
    glEnd();
}

// Each corner of the on-screen frame is mapped to the device point it shows, and that point
// becomes its texture coordinate, so the picture is turned by the choice of texture coordinates
// rather than by a matrix.
void drawFrameQuad(const Viewrect& rect) {
    const FrameSize f = frameSize(g_orient);
    const float fw = static_cast<float>(f.w), fh = static_cast<float>(f.h);
    const float corners[4][2] = {{0, 0}, {fw, 0}, {fw, fh}, {0, fh}};
    glBegin(GL_QUADS);
    for (const auto& c : corners) {
        float dx = 0, dy = 0;
        screenToDevicePoint(g_orient, c[0], c[1], dx, dy);
        // The resolve texture's origin is at the bottom left.
        glTexCoord2f(dx / kDeviceW, 1.0f - dy / kDeviceH);
        glVertex2f(rect.x + c[0] / fw * rect.w, rect.y + c[1] / fh * rect.h);
    }
    glEnd();
}

void setTouchOverlay(const std::vector<std::pair<float, float>>& points) { g_touchOverlay = points; }

Viewrect contentRect() {
    if (!g_win) return Viewrect{};
    int pw = 0, ph = 0;
    if (!SDL_GetWindowSizeInPixels(g_win, &pw, &ph)) return Viewrect{};
    // Integer scaling applies only when the render mode is "original".
    const bool integer = g_cfg.display.render == "original" && g_cfg.display.integer_scaling;
    return computeContentRect(pw, ph, g_orient, integer);
}

bool windowToDevice(float wx, float wy, float& dx, float& dy) {
    if (!g_win) return false;
    float density = SDL_GetWindowPixelDensity(g_win);
    // A zero, negative or NaN density falls back to 1, so window coordinates are taken as pixels.
    if (!(density > 0.0f)) density = 1.0f;
    return windowToDeviceIn(contentRect(), density, g_orient, wx, wy, dx, dy);
}

// The game framebuffer is resolved into its texture before the window's default framebuffer is
// bound. A minimised window returns after that bind, before any state is pushed.
void present() {
    if (!g_win || !g_fbo) return;
    resolve();
    pBindFramebuffer(GL_FRAMEBUFFER, 0);
    int W = 0, H = 0;
    SDL_GetWindowSizeInPixels(g_win, &W, &H);
    if (W <= 0 || H <= 0) return;  // minimised: nothing to draw on
    pushState(W, H);

    const Viewrect rect = contentRect();
    if (rect.w > 0 && rect.h > 0) {
        // Borders are drawn only when there is a margin of at least one pixel on either axis, and
        // the blur border also needs both blur targets.
        if (rect.x >= 1 || rect.y >= 1) {
            const std::string& borders = g_cfg.display.borders;
            if (borders == "stars")
                drawStarBorders(W, H);
            else if (borders == "blur" && g_blurFbo[0] && g_blurFbo[1])
                drawBlurBorder(W, H);
        }
        drawPicture(rect);
        drawPointerRing(rect);
        drawTouchMarkers(rect);
    }
    // The frame counter is drawn even when the picture rectangle is empty.
    if (g_cfg.display.show_fps) drawFps(W, H);
    popState();
}

}  // namespace plat
