// The game's one window: opening it with its GL context, choosing the render
// scale, orientation changes and shutdown.
#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>

#include <cstring>
#include <string>

#include "platform/gl_fbo.h"
#include "platform/gles/render_scale.h"
#include "platform/pad.h"
#include "platform/platform.h"
#include "platform/state.h"
#include "platform/targets.h"
#include "platform/window_math.h"

namespace plat {

namespace {

const char* orNone(const char* s) { return s ? s : "?"; }

// display "monitor" by exact name, else the primary display (listing the
// displays there are, so the user can fix the setting).
SDL_DisplayID chooseDisplay(const std::string& wanted) {
    // An empty setting takes the primary display without logging.
    if (wanted.empty()) return SDL_GetPrimaryDisplay();
    int count = 0;
    SDL_DisplayID* ids = SDL_GetDisplays(&count);
    SDL_DisplayID found = 0;
    // Stops at the first exact name match.
    for (int i = 0; ids && i < count && !found; ++i) {
        const char* name = SDL_GetDisplayName(ids[i]);
        if (name && wanted == name) found = ids[i];
    }
    if (!found) {
        SDL_Log("platform: display \"%s\" not found, using the primary display", wanted.c_str());
        for (int i = 0; ids && i < count; ++i)
            SDL_Log("platform:   display %d: \"%s\"", i, orNone(SDL_GetDisplayName(ids[i])));
        found = SDL_GetPrimaryDisplay();
    }
    SDL_free(ids);
    return found;
}

// chooseRender picks the scale and sample count from the settings, the window's pixel size, the
// orientation and the GPU limits. Each failed createTargets lets nextRenderFallback lower the
// choice until it has nothing left; g_scale and g_msaa then keep the last attempt.
bool chooseAndCreateTargets(int pw, int ph) {
    const GpuLimits limits = queryGpuLimits();
    RenderChoice c = chooseRender(g_cfg.display, pw, ph, g_orient, limits);
    if (c.scaleLimited)
        SDL_Log("platform: render scale %d needs a larger target than this GPU allows, using %d",
                c.wantedScale, c.scale);
    for (;;) {
        g_scale = c.scale;
        g_msaa = c.samples;
        if (createTargets()) return true;
        if (!nextRenderFallback(c)) return false;
        SDL_Log("platform: retrying the render target with scale %d, msaa %d", c.scale, c.samples);
    }
}

}  // namespace

// Each failure logs and returns false, leaving what was already made; shutdown checks g_gl and
// g_win before releasing them. The steps depend on order: GL attributes before the window, the
// window before the context, loaded framebuffer functions before any target.
bool init(const ov::Config& cfg) {
    g_cfg = cfg;
    // A new window starts with the pointer unused and nothing held, whatever an
    // earlier window left.
    g_map = input::InputMapper();
    g_map.configure(g_cfg.input);

    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_GAMEPAD)) {
        SDL_Log("SDL_Init: %s", SDL_GetError());
        return false;
    }
    g_orient = orientFromSetting(g_cfg.game.orientation);

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Depth comes from the game framebuffer's own depth renderbuffer, so the window needs none.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the game framebuffer has its own depth

    const ov::DisplayCfg& d = g_cfg.display;
    Size size = windowSizeFor(d, g_orient);
    const SDL_DisplayID display = chooseDisplay(d.monitor);
    SDL_Rect usable{};
    // Only windowed mode fits the size to the display's usable area; a failed bounds query keeps
    // the configured size.
    if (d.mode == "windowed" && display && SDL_GetDisplayUsableBounds(display, &usable))
        size = fitToUsable(size, usable.w, usable.h);

    // Created hidden so position, minimum size and fullscreen are applied before it first appears.
    g_win = SDL_CreateWindow("Orvanta", size.w, size.h,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE |
                                 SDL_WINDOW_HIGH_PIXEL_DENSITY);
    if (!g_win) {
        SDL_Log("SDL_CreateWindow: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowPosition(g_win, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    const Size minSize = minWindowSize(g_orient);
    SDL_SetWindowMinimumSize(g_win, minSize.w, minSize.h);

    if (d.mode != "windowed") setFullscreen(true);
    SDL_ShowWindow(g_win);
    // Waits for pending window changes so the logged size and position are the real ones.
    SDL_SyncWindow(g_win);
    int ww = 0, wh = 0, wx = 0, wy = 0;
    SDL_GetWindowSize(g_win, &ww, &wh);
    SDL_GetWindowPosition(g_win, &wx, &wy);
    SDL_Log("platform: %s window %dx%d at %d,%d on display \"%s\"", d.mode.c_str(), ww, wh, wx, wy,
            orNone(SDL_GetDisplayName(display)));

    g_gl = SDL_GL_CreateContext(g_win);
    if (!g_gl) {
        SDL_Log("SDL_GL_CreateContext: %s", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(g_win, g_gl);
    SDL_GL_SetSwapInterval(d.vsync ? 1 : 0);
    SDL_Log("platform: OpenGL %s / %s", orNone(reinterpret_cast<const char*>(glGetString(GL_VERSION))),
            orNone(reinterpret_cast<const char*>(glGetString(GL_RENDERER))));

    if (!loadFramebufferFunctions()) {
        SDL_Log("platform: the OpenGL driver lacks framebuffer objects (GL 3.0 / ARB_framebuffer_object)");
        return false;
    }

    int pw = 0, ph = 0;
    // Pixels, not window units: on a high-density display these are larger, and the render choice
    // needs the real pixel count.
    SDL_GetWindowSizeInPixels(g_win, &pw, &ph);
    if (!chooseAndCreateTargets(pw, ph)) return false;
    installCopyHooks();

    bindGameFramebuffer();
    int count = 0;
    SDL_JoystickID* pads = SDL_GetGamepads(&count);
    // Stops at the first controller that opens, since g_pad then holds it.
    for (int i = 0; pads && i < count && !g_pad; ++i) openPad(pads[i]);
    SDL_free(pads);
    return true;
}

void shutdown() {
    closePad();
    if (g_gl) {
        // Made current first because GL deletions act on the current context.
        SDL_GL_MakeCurrent(g_win, g_gl);
        destroyTargets();
        SDL_GL_DestroyContext(g_gl);
    }
    g_gl = nullptr;
    if (g_win) SDL_DestroyWindow(g_win);
    g_win = nullptr;
    setCopyHooks(nullptr, nullptr);
    // Reset so a later init starts from a scale of 1, no multisampling and no copy hooks.
    g_scale = 1;
    g_msaa = 0;
    SDL_Quit();
}

SDL_Window* window() { return g_win; }

Orient displayOrientation() { return g_orient; }

bool windowFocused() { return g_focused; }

int renderScale() { return g_scale; }

int msaaSamples() { return g_msaa; }

void setDisplayOrientation(Orient o) {
    // Switching between the two landscape orientations only updates g_orient.
    if (o == g_orient) return;
    const bool wasPortrait = isPortrait(g_orient);
    g_orient = o;
    if (isPortrait(o) == wasPortrait || !g_win) return;
    // Crossing between portrait and landscape swaps a windowed size, 720 x 480 becoming 480 x 720;
    // a fullscreen window keeps its size, but the minimum size still follows the new orientation.
    if (!(SDL_GetWindowFlags(g_win) & SDL_WINDOW_FULLSCREEN)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(g_win, &w, &h);
        SDL_SetWindowSize(g_win, h, w);
    }
    const Size minSize = minWindowSize(o);
    SDL_SetWindowMinimumSize(g_win, minSize.w, minSize.h);
}

}  // namespace plat
