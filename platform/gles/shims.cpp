/*
 * Forwards each call to desktop GL, multiplying game pixel values by plat::g_scale on the way in
 * and dividing read-back boxes on the way out. CopyTexImage2D also runs whichever copy hooks are
 * installed around the copy.
 */
#include "platform/gles/shims.h"

#include <SDL3/SDL_opengl.h>

#include "platform/gles/render_scale.h"

namespace gles1 {

void Viewport(int x, int y, int w, int h) {
    const int s = plat::g_scale;
    glViewport(x * s, y * s, w * s, h * s);
}

void Scissor(int x, int y, int w, int h) {
    const int s = plat::g_scale;
    glScissor(x * s, y * s, w * s, h * s);
}

void LineWidth(float w) { glLineWidth(w * static_cast<float>(plat::g_scale)); }

void PointSize(float size) { glPointSize(size * static_cast<float>(plat::g_scale)); }

void Enable(unsigned cap) {
    glEnable(cap);
    (void)glGetError();
}

void Disable(unsigned cap) {
    glDisable(cap);
    (void)glGetError();
}

void GetIntegerv(unsigned name, int* values) {
    glGetIntegerv(name, values);
    if (name == GL_VIEWPORT || name == GL_SCISSOR_BOX) {
        const int s = plat::g_scale;
        // Integer division truncates: at scale 3 a viewport 959 pixels wide reads back as 319.
        for (int i = 0; i < 4; ++i) values[i] /= s;
    }
}

void CopyTexImage2D(unsigned target, int level, unsigned internalFormat, int x, int y, int w,
                    int h, int border) {
    const int s = plat::g_scale;
    // A hook left null is skipped, so one of the pair may run without the other.
    if (auto before = plat::copyHookBefore()) before();
    glCopyTexImage2D(target, level, internalFormat, x * s, y * s, w * s, h * s, border);
    if (auto after = plat::copyHookAfter()) after();
}

float renderScale() { return static_cast<float>(plat::g_scale); }

}  // namespace gles1
