// The renderer's OpenGL side: fixed-function 2D state, immediate-mode submission, textures, read-back.
#include <SDL3/SDL_opengl.h>

#include "ui/Gfx.h"

namespace oui {

namespace {

// Draws with fixed-function state and glBegin/glEnd on the context that Gfx::init made current.
class GLBackend final : public Backend {
public:
    void frameStart(int pixelW, int pixelH) override {
        // The scissor is turned off before the clear, because glClear honours it and would
        // otherwise clear only the last clip box.
        glViewport(0, 0, pixelW, pixelH);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void state2D(int pixelW, int pixelH, float left, float right, float bottom, float top) override {
        glViewport(0, 0, pixelW, pixelH);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // With bottom greater than top, canvas y grows downward.
        glOrtho(left, right, bottom, top, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_FOG);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        // The blend for premultiplied colours from colourOf. A source alpha of 0 (Blend::Add)
        // keeps the destination and adds the source.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_MULTISAMPLE);
        glShadeModel(GL_SMOOTH);
        glDepthMask(GL_TRUE);
    }

    void scissor(bool on, int x, int y, int w, int h) override {
        if (!on) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        glScissor(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
    }

    void submit(Prim prim, const Vertex* v, int n, uint32_t tex) override {
        if (tex) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, tex);
            // MODULATE multiplies texels by the vertex colour, so tints and fades apply to
            // textures too.
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        const GLenum mode = prim == Prim::Quads ? GL_QUADS : prim == Prim::QuadStrip ? GL_QUAD_STRIP : GL_TRIANGLE_FAN;
        glBegin(mode);
        for (int i = 0; i < n; ++i) {
            glColor4f(v[i].r, v[i].g, v[i].b, v[i].a);
            // The texture coordinate and colour must be set before glVertex2f, which emits the
            // vertex with them.
            if (tex) glTexCoord2f(v[i].u, v[i].v);
            glVertex2f(v[i].x, v[i].y);
        }
        glEnd();
        // Texturing is turned off again so later untextured draws are not affected by the bound
        // texture.
        if (tex) glDisable(GL_TEXTURE_2D);
    }

    uint32_t upload(const std::vector<Image>& levels, bool linear, bool mipmaps) override {
        GLuint id = 0;
        glGenTextures(1, &id);
        if (!id) return 0;
        glBindTexture(GL_TEXTURE_2D, id);
        // Rows are tightly packed RGBA8, so any width uploads without row padding.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        const GLint mag = linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        for (size_t i = 0; i < levels.size(); ++i)
            glTexImage2D(GL_TEXTURE_2D, GLint(i), GL_RGBA8, levels[i].w, levels[i].h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         levels[i].pixels.data());
        // Limits sampling to the uploaded levels, so a texture without mipmaps stays complete with
        // level 0 only.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels.size() - 1));
        if (mipmaps)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
        else
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mag);
        glBindTexture(GL_TEXTURE_2D, 0);
        return id;
    }

    void release(uint32_t id) override {
        GLuint name = id;
        glDeleteTextures(1, &name);
    }

    bool readPixels(int x, int y, int w, int h, std::vector<uint8_t>& out) override {
        // Stale errors are drained first, so the check below sees only this read's errors.
        out.assign(size_t(w) * h * 4, 0);
        while (glGetError() != GL_NO_ERROR) {
        }
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return glGetError() == GL_NO_ERROR;
    }

    uint32_t keepPixels(uint32_t tex, bool resize, int x, int y, int w, int h) override {
        while (glGetError() != GL_NO_ERROR) {
        }
        GLuint id = tex;
        if (!id) {
            glGenTextures(1, &id);
            if (!id) return 0;
            // A new texture has no storage yet, so it must be allocated by glCopyTexImage2D.
            resize = true;
        }
        glBindTexture(GL_TEXTURE_2D, id);
        glReadBuffer(GL_BACK);
        if (resize) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            // Stored as GL_RGB8, so the copy keeps no alpha. The sub-image path below reuses the
            // storage at the same size.
            glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, x, y, w, h, 0);
        } else {
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, w, h);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        // On error the texture is deleted, including one passed in, as the interface promises.
        if (glGetError() != GL_NO_ERROR) {
            glDeleteTextures(1, &id);
            return 0;
        }
        return id;
    }
};

}  // namespace

Backend* glBackend() {
    // A function-local static: one backend, made on first use.
    static GLBackend backend;
    return &backend;
}

}  // namespace oui
