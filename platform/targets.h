#pragma once
// The offscreen targets the game draws into: a (multisampled) game framebuffer
// of 320s x 480s pixels, the resolve texture that holds the finished frame, and
// two small textures for the blurred window borders. Main thread, context current.
#include <SDL3/SDL_opengl.h>

#include "platform/window_math.h"

namespace plat {

extern GLuint g_fbo, g_colorRb, g_depthRb;
extern GLuint g_resolveFbo, g_resolveTex;
extern GLuint g_blurFbo[2], g_blurTex[2];  // 80 x 120 and 20 x 30

// Target size for the current render scale.
int targetWidth();
int targetHeight();

// (Re)creates every target for plat::g_scale and g_msaa. False, after a
// "platform: " log line, when the framebuffer is incomplete or the driver
// could not allocate it (a GL error such as out of memory). The game
// framebuffer stays bound.
bool createTargets();

// Deletes every target that exists.
void destroyTargets();

// A w x h RGBA8 texture without data, linear filtering, clamped at the edges.
// The texture binding is left as it was.
GLuint makeTexture(int w, int h);

// Reads the GL limits that bound the targets (0 for a query that gives nothing).
GpuLimits queryGpuLimits();

// Test seam: when set, queryGpuLimits answers these instead of the driver's
// (so a test can ask for more than the driver allows without allocating it).
// Null restores the real query.
void setGpuLimitsForTests(const GpuLimits* limits);

// Installs the hooks through which gles1::CopyTexImage2D reads the finished frame.
void installCopyHooks();

}  // namespace plat
