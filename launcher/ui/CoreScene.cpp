// The game's core in the launcher's background: the game object kept spinning at 30 ticks
// a second, rendered with fixed-function GL into a multisampled target, resolved and added.
// The target covers only the shown part of the viewport and is redrawn only when the core
// has moved, so a frame between two ticks costs one quad.
#include "ui/CoreScene.h"

#include <algorithm>

#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>

#include "game/core.h"
#include "game/data_tables.h"
#include "game/vecmtx.h"

namespace scene {

namespace {

// Resting spin rate. init starts both rotation axes at it, and tick puts both back to it once the
// spin has dropped to it or below.
constexpr float kBaseSpeed = 0.55f;

// Default resolver: it asks SDL for the entry point in the current GL context and casts SDL's
// function pointer to the void* kept in fn_.
void* sdlLookup(const char* name) { return reinterpret_cast<void*>(SDL_GL_GetProcAddress(name)); }
// One resolver is shared by every CoreScene. setLookupForTests swaps it out.
CoreScene::LookupFn g_lookup = sdlLookup;

// Position in this list is the contract: each FN(i, T) below indexes fn_ by it. Index 2 binds, 9
// blits and 10 checks status, so inserting a name shifts every call site.
const char* const kNames[11] = {"glGenFramebuffers",        "glDeleteFramebuffers",     "glBindFramebuffer",
                                "glFramebufferTexture2D",   "glFramebufferRenderbuffer", "glGenRenderbuffers",
                                "glDeleteRenderbuffers",    "glBindRenderbuffer",
                                "glRenderbufferStorageMultisample", "glBlitFramebuffer", "glCheckFramebufferStatus"};

using GenFn = void(APIENTRY*)(GLsizei, GLuint*);
using DelFn = void(APIENTRY*)(GLsizei, const GLuint*);
using BindFn = void(APIENTRY*)(GLenum, GLuint);
using FbTexFn = void(APIENTRY*)(GLenum, GLenum, GLenum, GLuint, GLint);
using FbRbFn = void(APIENTRY*)(GLenum, GLenum, GLenum, GLuint);
using RbStoreMsFn = void(APIENTRY*)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);
using BlitFn = void(APIENTRY*)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);
using StatusFn = GLenum(APIENTRY*)(GLenum);

constexpr GLenum kFramebuffer = 0x8D40, kRenderbuffer = 0x8D41, kReadFb = 0x8CA8, kDrawFb = 0x8CA9;
constexpr GLenum kColour0 = 0x8CE0, kDepthAttach = 0x8D00, kComplete = 0x8CD5, kFbBinding = 0x8CA6;
constexpr GLenum kMaxSamples = 0x8D57, kDepth24 = 0x81A6;

}  // namespace

// A null argument puts the SDL resolver back, so g_lookup is never left null for lookupFunctions
// to call.
void CoreScene::setLookupForTests(LookupFn fn) { g_lookup = fn ? fn : sdlLookup; }

// Casts slot i to the signature T. T must match the function named at kNames[i], or the call's
// behaviour is undefined.
#define FN(i, T) reinterpret_cast<T>(fn_[i])

bool CoreScene::lookupFunctions() {
    // Each name is tried as written, then with the EXT suffix. The first name found under neither
    // form makes the method return false, and slots filled before it stay filled.
    for (int i = 0; i < 11; ++i) {
        fn_[i] = g_lookup(kNames[i]);
        if (!fn_[i]) fn_[i] = g_lookup((std::string(kNames[i]) + "EXT").c_str());
        if (!fn_[i]) return false;
    }
    return true;
}

bool CoreScene::init() {
    // shutdown first, so a second init releases the previous core and targets instead of leaking
    // them.
    shutdown();
    if (!lookupFunctions()) {
        SDL_Log("CoreScene: no framebuffer objects");
        return false;
    }
    // The bound 2D texture is saved by hand, and all attribute groups are pushed around the core's
    // own init. Whatever GL state that init changes is put back for the launcher.
    GLint tex = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &tex);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    core_ = new CCore();
    core_->init();
    glPopClientAttrib();
    glPopAttrib();
    glBindTexture(GL_TEXTURE_2D, GLuint(tex));
    // If any of the three textures is missing, the core cannot be drawn. It is released and
    // started_ stays false, so tick, kick and render all return at once.
    if (!core_->texture(CCore::kMaterial) || !core_->texture(CCore::kEnergy) || !core_->texture(CCore::kPanel)) {
        SDL_Log("CoreScene: core textures missing (game files not imported?)");
        core_->release();
        core_ = nullptr;
        return false;
    }
    // Starting state: active, life 50, no touch, a tilted axis, and both rotations at the base
    // rate with the same third argument tick uses. stale_ makes the first render draw it.
    core_->initParam();
    core_->setStat(CCore::kActive);
    core_->setLife(50);
    core_->setTouch(0);
    core_->setAxis(Vec3{0.35f, 1.0f, 0.12f});
    core_->setRot(0, kBaseSpeed, 1);
    core_->setRot(1, kBaseSpeed, 1);
    started_ = true;
    stale_ = true;
    return true;
}

void CoreScene::prepareResolve() {
    // Skipped once the scene runs, because the deleteTargets at the end would free the live
    // targets render is using.
    if (started_ || !lookupFunctions()) return;
    GLint savedFb = 0, savedTex = 0;
    glGetIntegerv(kFbBinding, &savedFb);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTex);
    // The driver's first resolve costs by its size: one of the whole drawable covers any
    // part of it the core is later drawn into.
    GLint drawable[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, drawable);
    // A zero-sized viewport is clamped to 1, so the targets still get a valid size. For example, a
    // 0x0 viewport gives 1x1.
    const int w = std::max(int(drawable[2]), 1), h = std::max(int(drawable[3]), 1);
    // Clear the multisampled buffer and blit the whole size once, so the resolve path is used
    // before any frame needs it.
    if (makeTargets(w, h)) {
        FN(2, BindFn)(kFramebuffer, msFbo_);
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glPopAttrib();
        FN(2, BindFn)(kReadFb, msFbo_);
        FN(2, BindFn)(kDrawFb, resolveFbo_);
        FN(9, BlitFn)(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Both bindings are restored and the targets thrown away: width_ is now 0, so the first render
    // builds targets of its own size.
    FN(2, BindFn)(kFramebuffer, GLuint(savedFb));
    glBindTexture(GL_TEXTURE_2D, GLuint(savedTex));
    deleteTargets();
}

// Names are deleted in pairs, and a zero name in a pair is ignored by GL. Zeroing width_ and
// height_ makes the next render rebuild, and stale_ makes it draw into the new target before
// showing it.
void CoreScene::deleteTargets() {
    if (msFbo_ || resolveFbo_) {
        GLuint f[2] = {msFbo_, resolveFbo_};
        FN(1, DelFn)(2, f);
    }
    if (msColour_ || msDepth_) {
        GLuint r[2] = {msColour_, msDepth_};
        FN(6, DelFn)(2, r);
    }
    if (resolveTex_) glDeleteTextures(1, &resolveTex_);
    msFbo_ = msColour_ = msDepth_ = resolveFbo_ = resolveTex_ = 0;
    width_ = height_ = 0;
    stale_ = true;
}

void CoreScene::shutdown() {
    // Targets are deleted here only for a started scene. prepareResolve deletes its own before
    // returning.
    if (started_) deleteTargets();
    if (core_) core_->release();
    core_ = nullptr;
    started_ = false;
}

// Reports 0 when there is no core, for example after a failed init.
float CoreScene::spinSpeed() const { return core_ ? core_->spinSpeed(0) : 0.0f; }

// After calc, the target is marked stale because the core may have turned. Life and status are
// reset on every tick, so the core stays active for as long as the launcher runs.
void CoreScene::tick() {
    if (!started_) return;
    core_->calc();
    stale_ = true;
    // A spin that has decayed to 0.55 or less is set back to exactly 0.55 with factor 1, so the
    // resting spin holds steady between kicks.
    if (core_->spinSpeed(0) <= kBaseSpeed) {
        core_->setRot(0, kBaseSpeed, 1);
        core_->setRot(1, kBaseSpeed, 1);
    }
    core_->setLife(50);
    core_->setStat(CCore::kActive);
}

// Non-positive amounts are ignored. The new spin is capped at 12: a spin of 11.5 kicked by 2 gives
// 12, not 13.5. Factor 0.97 lets it fall back until tick restores the base rate.
void CoreScene::kick(float amount) {
    if (!started_ || amount <= 0) return;
    const float speed = std::min(core_->spinSpeed(0) + amount, 12.0f);
    core_->setRot(0, speed, 0.97f);
    core_->setRot(1, speed, 0.97f);
    stale_ = true;
}

// Samples are capped at 4: a driver maximum of 8 gives 4, and a maximum of 2 gives 2. Each
// framebuffer's status is checked right after its attachments. On failure everything is deleted
// and width_ stays 0, so the next render tries again. The caller restores the bindings this leaves
// behind.
bool CoreScene::makeTargets(int w, int h) {
    deleteTargets();
    GLint maxSamples = 0;
    glGetIntegerv(kMaxSamples, &maxSamples);
    samples_ = std::min(int(maxSamples), 4);
    glGenTextures(1, &resolveTex_);
    glBindTexture(GL_TEXTURE_2D, resolveTex_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    FN(0, GenFn)(1, &resolveFbo_);
    FN(2, BindFn)(kFramebuffer, resolveFbo_);
    FN(3, FbTexFn)(kFramebuffer, kColour0, GL_TEXTURE_2D, resolveTex_, 0);
    const bool resolveOk = FN(10, StatusFn)(kFramebuffer) == kComplete;
    FN(0, GenFn)(1, &msFbo_);
    FN(2, BindFn)(kFramebuffer, msFbo_);
    FN(5, GenFn)(1, &msColour_);
    FN(7, BindFn)(kRenderbuffer, msColour_);
    FN(8, RbStoreMsFn)(kRenderbuffer, samples_, GL_RGBA8, w, h);
    FN(4, FbRbFn)(kFramebuffer, kColour0, kRenderbuffer, msColour_);
    FN(5, GenFn)(1, &msDepth_);
    FN(7, BindFn)(kRenderbuffer, msDepth_);
    FN(8, RbStoreMsFn)(kRenderbuffer, samples_, kDepth24, w, h);
    FN(4, FbRbFn)(kFramebuffer, kDepthAttach, kRenderbuffer, msDepth_);
    const bool msOk = FN(10, StatusFn)(kFramebuffer) == kComplete;
    if (!resolveOk || !msOk) {
        SDL_Log("CoreScene: framebuffer incomplete (%dx%d, %d samples)", w, h, samples_);
        deleteTargets();
        return false;
    }
    width_ = w;
    height_ = h;
    return true;
}

void CoreScene::drawCore(int w, int h, int sx, int sy, int tw, int th) {
    // render pushed the launcher's state but did not reset its values. Every setting the core's
    // drawing may depend on is therefore set explicitly here.
    FN(2, BindFn)(kFramebuffer, msFbo_);
    glViewport(0, 0, tw, th);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_NORMALIZE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_FOG);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    using tables::f32;
    // Each light and material value from the tables is applied only when f32 returns a non-null
    // pointer; otherwise GL keeps what it had.
    if (const float* v = f32(tables::kLightAmbient)) glLightfv(GL_LIGHT0, GL_AMBIENT, v);
    if (const float* v = f32(tables::kLightDiffuse)) glLightfv(GL_LIGHT0, GL_DIFFUSE, v);
    if (const float* v = f32(tables::kLightSpecular)) glLightfv(GL_LIGHT0, GL_SPECULAR, v);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const float lightPos[4] = {0.1f, 0.1f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, lightPos);
    glEnable(GL_LIGHT0);
    for (int i = 1; i < 8; ++i) glDisable(GLenum(GL_LIGHT0 + i));
    if (const float* v = f32(tables::kMatDiffuse)) glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, v);
    if (const float* v = f32(tables::kMatAmbient)) glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, v);
    if (const float* v = f32(tables::kMatSpecular)) glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, v);
    if (const float* v = f32(tables::kMatShininess)) glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, *v);
    const float emission[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    // The frustum is 0.3 units on its shorter side at the near plane, widened along the longer
    // side. For 800x600, aspect is 1.333, hw is 0.2 and hh is 0.15.
    const double aspect = double(w) / double(h);
    const double hw = aspect >= 1 ? 0.15 * aspect : 0.15, hh = aspect >= 1 ? 0.15 : 0.15 / aspect;
    // The slice of the whole viewport's frustum that the target's pixels cover.
    const double left = -hw + 2 * hw * sx / w, right = -hw + 2 * hw * (sx + tw) / w;
    const double bottom = -hh + 2 * hh * sy / h, top = -hh + 2 * hh * (sy + th) / h;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(left, right, bottom, top, 1, 100);
    float view[16];
    const float eye[3] = {0, 0, 10}, up[3] = {0, 1, 0}, target[3] = {0, 0, 0};
    // The camera sits at z=10 looking at the origin with y up. With the near plane at 1, the slice
    // above is the whole picture's extent at distance 1.
    MTXLookAt(view, eye, up, target);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view);
    core_->draw();
    core_->drawStars(1);

    // Resolve: the multisampled pixels are blitted at equal size into resolveTex_, which render
    // then draws from.
    FN(2, BindFn)(kReadFb, msFbo_);
    FN(2, BindFn)(kDrawFb, resolveFbo_);
    FN(9, BlitFn)(0, 0, tw, th, 0, 0, tw, th, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void CoreScene::render(int x, int y, int w, int h, float visibility) {
    // Nothing is drawn for a stopped scene, an empty viewport, or zero or negative visibility.
    if (!started_ || w <= 0 || h <= 0 || visibility <= 0) return;
    // The background's core reaches past the window's corner: only the part of the viewport
    // inside the drawable (the current viewport) is drawn and added.
    GLint drawable[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, drawable);
    // Clipping example: viewport (-200, 0, 1000, 800) in a drawable of (0, 0, 800, 600) gives
    // x0=0, y0=0, x1=800, y1=600. The target is 800x600 at offset (200, 0).
    const int x0 = std::max(x, int(drawable[0])), y0 = std::max(y, int(drawable[1]));
    const int x1 = std::min(x + w, int(drawable[0] + drawable[2])), y1 = std::min(y + h, int(drawable[1] + drawable[3]));
    if (x1 <= x0 || y1 <= y0) return;
    const int tw = x1 - x0, th = y1 - y0;
    GLint savedFb = 0, savedTex = 0;
    glGetIntegerv(kFbBinding, &savedFb);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTex);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Undoes the pushes in reverse. It is used on both exits after the pushes, so neither path
    // leaves the launcher's matrices or bindings changed.
    auto restore = [&] {
        FN(2, BindFn)(kFramebuffer, GLuint(savedFb));
        glMatrixMode(GL_TEXTURE);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glBindTexture(GL_TEXTURE_2D, GLuint(savedTex));
        glPopClientAttrib();
        glPopAttrib();
    };
    // Targets are rebuilt only when the clipped size changes. A failed rebuild still restores
    // state before returning.
    if ((tw != width_ || th != height_) && !makeTargets(tw, th)) {
        restore();
        return;
    }
    // The stored picture belongs to one viewport size and one offset. A change in either means it
    // shows the wrong slice, so it must be redrawn even without a tick.
    const int part[4] = {w, h, x0 - x, y0 - y};
    if (!std::equal(part, part + 4, shown_)) {
        std::copy(part, part + 4, shown_);
        stale_ = true;
    }
    // The core only moves on a tick: between ticks the resolved picture is added again as it is.
    if (stale_) {
        drawCore(w, h, part[2], part[3], tw, th);
        stale_ = false;
        ++coreDraws_;
    }

    FN(2, BindFn)(kFramebuffer, GLuint(savedFb));
    glViewport(x0, y0, tw, th);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    // Alpha writes are masked so the frame's alpha stays as it was. The ONE, ONE blend adds the
    // core's light onto what is already drawn.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, resolveTex_);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The unit ortho maps the 0..1 quad onto the clipped viewport, so texture coordinates 0..1
    // cover the whole resolved target.
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With MODULATE, the colour scales each texel. Visibility 0.5 adds half the light, and
    // anything above 1 is clamped to 1.
    const float v = std::min(visibility, 1.0f);
    glColor4f(v, v, v, v);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0); glVertex2f(0, 0);
    glTexCoord2f(1, 0); glVertex2f(1, 0);
    glTexCoord2f(1, 1); glVertex2f(1, 1);
    glTexCoord2f(0, 1); glVertex2f(0, 1);
    glEnd();
    restore();
}

}  // namespace scene
