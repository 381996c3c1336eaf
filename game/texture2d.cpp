// Pictures of the assets folder as power-of-two OpenGL textures, drawn as upright quads.
#include "game/texture2d.h"

#include <algorithm>
#include <vector>

#include "game/gl.h"
#include "ios/foundation.h"
#include "platform/gles/shims.h"

// Examples: 0 and 1 give 1, 300 gives 512, 512 stays 512.
uint32_t textureSideFor(uint32_t side) {
    if (side <= 1) return 1;
    uint32_t p = 1;
    while (p < side) p <<= 1;
    return p;
}

TextureLayout textureLayoutFor(uint32_t w, uint32_t h) {
    TextureLayout t;
    t.width = textureSideFor(w);
    t.height = textureSideFor(h);
    // Example: a 1500 x 600 picture gives 2048 x 1024, which is halved once to 1024 x 512 with
    // halvings 1.
    while (t.width > 1024 || t.height > 1024) {
        // A side already at 1 stays 1: a 2048 x 1 picture must not reach 0.
        t.width = std::max(1u, t.width / 2);
        t.height = std::max(1u, t.height / 2);
        ++t.halvings;
    }
    return t;
}

Texture2D* Texture2D::initWithImage(const char* name) {
    ios::ImageRGBA image;
    if (!ios::loadImage(ios::assetPath(name), image)) {
        NSLog("Image is Null (%s)", name);
        return nullptr;
    }
    return initWithPixels(image);
}

Texture2D* Texture2D::initWithPixels(const ios::ImageRGBA& image) {
    const uint32_t w = static_cast<uint32_t>(std::max(0, image.width));
    const uint32_t h = static_cast<uint32_t>(std::max(0, image.height));
    // Rejects an empty picture, or a pixel buffer shorter than w x h RGBA pixels.
    if (w == 0 || h == 0 || image.pixels.size() < size_t(w) * h * 4) return nullptr;
    const TextureLayout layout = textureLayoutFor(w, h);
    const int n = layout.halvings;
    const uint32_t W = layout.width, H = layout.height;

    // Zero-filled, so the padding beyond the picture is transparent black.
    std::vector<uint8_t> pixels(size_t(W) * H * 4, 0);
    // These are the picture's rows and columns after halving, at least 1 and at most the texture
    // side. For 1500 x 600 with one halving, that is 300 rows and 750 columns.
    const uint32_t rows = std::min(std::max(1u, h >> n), H);
    const uint32_t cols = std::min(std::max(1u, w >> n), W);
    for (uint32_t i = 0; i < rows; ++i) {
        // Point sampling: only every 2^n-th source row and column is kept, with no averaging.
        const uint8_t* src = image.pixels.data() + (size_t(i) << n) * w * 4;
        uint8_t* dst = pixels.data() + size_t(i) * W * 4;
        if (n == 0) {
            std::copy(src, src + size_t(cols) * 4, dst);
        } else {
            for (uint32_t j = 0; j < cols; ++j) std::copy_n(src + (size_t(j) << n) * 4, 4, dst + size_t(j) * 4);
        }
    }

    GLuint name = 0;
    glGenTextures(1, &name);
    GLint previous = 0;
    // The caller's binding is saved here and rebound after the upload, so creating a texture does
    // not change it.
    gles1::GetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Alignment 4 fits the RGBA rows, which are always a multiple of 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(W), static_cast<GLsizei>(H), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));

    auto* t = new Texture2D();
    const float scale = 1.0f / static_cast<float>(1u << n);
    t->texName = name;
    // Content size is the picture after halving. For 750 x 300 in a 1024 x 512 texture, maxS is
    // about 0.73 and maxT about 0.59.
    t->contentSize = {static_cast<float>(w) * scale, static_cast<float>(h) * scale};
    t->texWidth = W;
    t->texHeight = H;
    t->format = 1;
    t->maxS = t->contentSize.width / static_cast<float>(W);
    t->maxT = t->contentSize.height / static_cast<float>(H);
    return t;
}

namespace {

void drawQuad(const Texture2D& t, float x, float y, float w, float h, bool ownVertices) {
    const GLfloat vertices[12] = {x - w / 2, y - h / 2, 0, x + w / 2, y - h / 2, 0,
                                  x - w / 2, y + h / 2, 0, x + w / 2, y + h / 2, 0};
    // The bottom vertices take t = maxT and the top ones t = 0, so the first pixel row appears at
    // the top.
    const GLfloat coords[8] = {0, t.maxT, t.maxS, t.maxT, 0, 0, t.maxS, 0};
    glBindTexture(GL_TEXTURE_2D, t.texName);
    // draw() passes false and relies on the vertex pointer the caller set.
    if (ownVertices) glVertexPointer(3, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, coords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace

void Texture2D::drawAtPoint(CGPoint point) {
    // texWidth x maxS equals contentSize.width, and likewise for the height.
    drawQuad(*this, point.x, point.y, static_cast<float>(texWidth) * maxS, static_cast<float>(texHeight) * maxT,
             true);
}

void Texture2D::drawInRect(CGRect rect) {
    drawQuad(*this, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height, true);
}

void Texture2D::draw() { drawQuad(*this, 0, 0, 0, 0, false); }

void Texture2D::dealloc() {
    // Zeroing texName makes a second dealloc delete nothing.
    if (texName != 0) {
        glDeleteTextures(1, &texName);
        texName = 0;
    }
}
