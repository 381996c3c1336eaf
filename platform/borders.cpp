// Decoration of the window's margins: a twinkling star field, or a blurred,
// enlarged copy of the picture.
#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/fps_counter.h"
#include "platform/gl_fbo.h"
#include "platform/platform.h"
#include "platform/present_draw.h"
#include "platform/state.h"
#include "platform/targets.h"

namespace plat {

namespace {

void unitQuad() {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(1, 0);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(0, 1);
    glEnd();
}

}  // namespace

// The generator is a linear congruential one with a constant seed, so the same 700 stars come back
// on every run. draw() keeps the top 24 bits of the state and divides by 2^24, which gives a value
// in [0, 1).
std::vector<BorderStar> buildBorderStars() {
    uint32_t state = 8200;
    auto draw = [&state]() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    std::vector<BorderStar> stars(700);
    for (BorderStar& s : stars) {
        s.x = draw();
        s.y = draw();
        const float u3 = draw();
        // Only three sizes are produced: about 85 % of the stars get 1, 12 % get 1.6 and 3 % get
        // 2.3. drawStarBorders picks stars by exact equality with these same three values, so the
        // two lists must stay identical.
        s.size = u3 < 0.85f ? 1.0f : u3 < 0.97f ? 1.6f : 2.3f;
        const float u4 = draw();
        const float u5 = draw();
        // The product of two uniform draws makes dim stars more common than bright ones; the range
        // is 0.25 to 1.0.
        s.brightness = 0.25f + 0.75f * u4 * u5;
        // The phase spans one full sine period (2π).
        s.phase = draw() * 6.2831855f;
        s.speed = 0.4f + 1.4f * draw();
    }
    return stars;
}

void drawStarBorders(int W, int H) {
    static const std::vector<BorderStar> stars = buildBorderStars();
    // Wrapping the clock keeps the sine's argument small. The twinkle jumps once at each 10000 s
    // wrap.
    const double t = std::fmod(nowSeconds(), 10000.0);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POINT_SMOOTH);
    // Points grow with window height. At H = 1280 the unit is 2, so the largest stars are 4.6
    // pixels wide; the unit never drops below 1.
    const float unit = std::max(1.0f, static_cast<float>(H) / 640.0f);
    // glPointSize cannot change between glBegin and glEnd, so each size gets its own batch.
    for (float size : {1.0f, 1.6f, 2.3f}) {
        glPointSize(unit * size);
        glBegin(GL_POINTS);
        for (const BorderStar& s : stars) {
            if (s.size != size) continue;
            // Alpha swings between 0.4 and 1.0 times the star's brightness.
            const float a =
                (0.7f + 0.3f * static_cast<float>(std::sin(s.speed * t + s.phase))) * s.brightness;
            glColor4f(0.92f, 0.94f, 1.0f, a);
            glVertex2f(s.x * static_cast<float>(W), s.y * static_cast<float>(H));
        }
        glEnd();
    }
    // Afterwards texturing is on, blending is off and the point size is 1.
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_BLEND);
    glPointSize(1);
    glEnable(GL_TEXTURE_2D);
}

void drawBlurBorder(int W, int H) {
    // Downsample the frame twice; linear filtering does the blurring.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The second pass reads g_blurTex[0], so it relies on g_blurFbo[0] rendering into that
    // texture.
    const GLuint sources[2] = {g_resolveTex, g_blurTex[0]};
    const int sizes[2][2] = {{80, 120}, {20, 30}};
    for (int i = 0; i < 2; ++i) {
        pBindFramebuffer(GL_FRAMEBUFFER, g_blurFbo[i]);
        glViewport(0, 0, sizes[i][0], sizes[i][1]);
        glBindTexture(GL_TEXTURE_2D, sources[i]);
        // The linear minifying filter averages neighbouring texels as each pass shrinks the image.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        unitQuad();
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    pBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, W, H);

    // An enlarged copy that overhangs the window, smeared by nine offset draws.
    const FrameSize f = frameSize(g_orient);
    // k is the larger of the two fitting scales plus an 8 % overhang. For a 320 x 480 frame in a
    // 1920 x 1080 window, k = 6 × 1.08 = 6.48, the cover is 2073.6 x 3110.4 and it is placed at
    // (-76.8, -1015.2).
    const float k = std::max(static_cast<float>(H) / f.h, static_cast<float>(W) / f.w) * 1.08f;
    Viewrect cover;
    cover.w = f.w * k;
    cover.h = f.h * k;
    cover.x = (static_cast<float>(W) - cover.w) * 0.5f;
    cover.y = (static_cast<float>(H) - cover.h) * 0.5f;
    glBindTexture(GL_TEXTURE_2D, g_blurTex[1]);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    // Additive blending sums the nine copies. The weights add up to (0.25 + 0.5 + 0.25)² × 0.4 =
    // 0.4 of the picture's brightness, with blue at 0.432.
    glBlendFunc(GL_ONE, GL_ONE);
    const float weight[3] = {0.25f, 0.5f, 0.25f};
    glMatrixMode(GL_TEXTURE);
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            glLoadIdentity();
            // The texture matrix shifts each copy by 1.5 texels of the 20 x 30 texture.
            glTranslatef(i * 1.5f / 20.0f, j * 1.5f / 30.0f, 0);
            const float g = weight[i + 1] * weight[j + 1] * 0.4f;
            glColor4f(g, g, 1.08f * g, 1);
            drawFrameQuad(cover);
        }
    }
    // The texture matrix is reset so that later textured draws are not offset.
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
}

void drawFps(int W, int H) {
    static FpsCounter counter;
    counter.tick(nowSeconds());
    // The counter ticks once per call, so the rate counts calls of drawFps.
    const std::vector<QuadF> quads = fpsQuads(fpsText(counter.shown()), H);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_QUADS);
    for (size_t i = 0; i < quads.size(); ++i) {
        // Colour is set only at the first two quads. The background is translucent black, and
        // every segment after it keeps the green set at quad 1.
        if (i == 0)
            glColor4f(0, 0, 0, 0.55f);
        else if (i == 1)
            glColor4f(0.55f, 1, 0.6f, 0.95f);
        const QuadF& q = quads[i];
        glVertex2f(q.x0, q.y0);
        glVertex2f(q.x1, q.y0);
        glVertex2f(q.x1, q.y1);
        glVertex2f(q.x0, q.y1);
    }
    glEnd();
}

}  // namespace plat
