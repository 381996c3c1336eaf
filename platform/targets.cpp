/*
 * Owns the offscreen GL targets and their sizes, which follow plat::g_scale. createTargets deletes
 * everything first, then builds the resolve texture, the optional blur textures and the game
 * framebuffer with colour and depth renderbuffers, and checks for allocation errors and
 * completeness. resolve blits the game framebuffer into the resolve texture; screenshots and the
 * installed copy hooks call it before reading the finished frame. Every name is reset to 0 on
 * deletion, so destroyTargets can run any number of times.
 */
#include "platform/targets.h"

#include <SDL3/SDL.h>

#include "platform/gl_fbo.h"
#include "platform/platform.h"
#include "platform/gles/render_scale.h"
#include "platform/state.h"
#include "platform/window_math.h"

namespace plat {

GLuint g_fbo = 0, g_colorRb = 0, g_depthRb = 0;
GLuint g_resolveFbo = 0, g_resolveTex = 0;
GLuint g_blurFbo[2] = {0, 0}, g_blurTex[2] = {0, 0};

// Scale 2 gives 640 x 960.
int targetWidth() { return kDeviceW * g_scale; }
int targetHeight() { return kDeviceH * g_scale; }

namespace {

void clearGlErrors() {
    // Bounded: a lost context can report errors forever.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// Leaves the new framebuffer bound; createTargets binds the game framebuffer afterwards.
GLuint textureTarget(int w, int h, GLuint& fbo) {
    const GLuint tex = makeTexture(w, h);
    pGenFramebuffers(1, &fbo);
    pBindFramebuffer(GL_FRAMEBUFFER, fbo);
    pFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    return tex;
}

int queryInt(GLenum name) {
    GLint v = 0;
    glGetIntegerv(name, &v);
    // A query that raises an error gives 0 rather than whatever `v` would hold.
    return glGetError() == GL_NO_ERROR ? v : 0;
}

// Installed by installCopyHooks: before a copy the frame is resolved and the resolve framebuffer
// becomes the read source; afterwards the game framebuffer is bound again for both.
void copyBefore() {
    resolve();
    pBindFramebuffer(GL_READ_FRAMEBUFFER, g_resolveFbo);
}

void copyAfter() { pBindFramebuffer(GL_FRAMEBUFFER, g_fbo); }

}  // namespace

GLuint makeTexture(int w, int h) {
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return tex;
}

void destroyTargets() {
    auto fbo = [](GLuint& n) {
        // Names of 0 are skipped, and each name is set to 0 afterwards.
        if (n) pDeleteFramebuffers(1, &n);
        n = 0;
    };
    auto rb = [](GLuint& n) {
        if (n) pDeleteRenderbuffers(1, &n);
        n = 0;
    };
    auto tex = [](GLuint& n) {
        if (n) glDeleteTextures(1, &n);
        n = 0;
    };
    fbo(g_fbo);
    rb(g_colorRb);
    rb(g_depthRb);
    fbo(g_resolveFbo);
    tex(g_resolveTex);
    for (int i = 0; i < 2; ++i) {
        fbo(g_blurFbo[i]);
        tex(g_blurTex[i]);
    }
}

bool createTargets() {
    // Deleting first keeps repeated calls, such as fallback retries, from leaking the previous
    // targets.
    destroyTargets();
    const int W = targetWidth(), H = targetHeight();
    clearGlErrors();

    g_resolveTex = textureTarget(W, H, g_resolveFbo);
    if (g_cfg.display.borders == "blur") {
        // A quarter and a sixteenth of the 320 x 480 device size: 320 / 4 = 80, 480 / 4 = 120; 320
        // / 16 = 20, 480 / 16 = 30.
        g_blurTex[0] = textureTarget(80, 120, g_blurFbo[0]);
        g_blurTex[1] = textureTarget(20, 30, g_blurFbo[1]);
    }

    pGenFramebuffers(1, &g_fbo);
    pBindFramebuffer(GL_FRAMEBUFFER, g_fbo);
    pGenRenderbuffers(1, &g_colorRb);
    pBindRenderbuffer(GL_RENDERBUFFER, g_colorRb);
    // With g_msaa 0, GL allocates single-sampled storage.
    pRenderbufferStorageMultisample(GL_RENDERBUFFER, g_msaa, GL_RGBA8, W, H);
    pFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g_colorRb);
    pGenRenderbuffers(1, &g_depthRb);
    pBindRenderbuffer(GL_RENDERBUFFER, g_depthRb);
    pRenderbufferStorageMultisample(GL_RENDERBUFFER, g_msaa, GL_DEPTH_COMPONENT24, W, H);
    pFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g_depthRb);
    pBindRenderbuffer(GL_RENDERBUFFER, 0);

    // A size or sample count the driver refuses, or memory it cannot find,
    // shows up as a GL error; the framebuffer may still claim to be complete.
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        // glGetError returns one flag at a time, so any further flags are cleared before
        // returning.
        clearGlErrors();
        SDL_Log("platform: could not allocate the render target %dx%d (scale %d, msaa %d): GL error 0x%x",
                W, H, g_scale, g_msaa, static_cast<unsigned>(err));
        return false;
    }
    const GLenum status = pCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        SDL_Log("platform: framebuffer incomplete 0x%x (scale %d, msaa %d)", static_cast<unsigned>(status),
                g_scale, g_msaa);
        return false;
    }
    SDL_Log("platform: render target %dx%d (scale %d, msaa %d)", W, H, g_scale, g_msaa);
    return true;
}

// Both targets have the same size, so GL_NEAREST copies pixels one to one. The read and draw
// bindings stay changed, so callers rebind afterwards.
void resolve() {
    const int W = targetWidth(), H = targetHeight();
    pBindFramebuffer(GL_READ_FRAMEBUFFER, g_fbo);
    pBindFramebuffer(GL_DRAW_FRAMEBUFFER, g_resolveFbo);
    pBlitFramebuffer(0, 0, W, H, 0, 0, W, H, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void bindGameFramebuffer() {
    // Does nothing before a context exists or before the framebuffer functions are loaded.
    if (g_gl && pBindFramebuffer) pBindFramebuffer(GL_FRAMEBUFFER, g_fbo);
}

namespace {
bool s_fakeLimits = false;
GpuLimits s_limits;
}  // namespace

void setGpuLimitsForTests(const GpuLimits* limits) {
    s_fakeLimits = limits != nullptr;
    if (limits) s_limits = *limits;
}

GpuLimits queryGpuLimits() {
    if (s_fakeLimits) return s_limits;
    GpuLimits l;
    l.maxSamples = queryInt(GL_MAX_SAMPLES);
    l.maxRenderbufferSize = queryInt(GL_MAX_RENDERBUFFER_SIZE);
    l.maxTextureSize = queryInt(GL_MAX_TEXTURE_SIZE);
    return l;
}

void installCopyHooks() { setCopyHooks(copyBefore, copyAfter); }

}  // namespace plat
