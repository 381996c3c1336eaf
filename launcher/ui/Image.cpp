// Colour and picture values of the renderer and its pure arithmetic (mapping, clips, mipmaps, resampling).
#include <algorithm>
#include <cctype>
#include <cmath>

#include "ios/image.h"
#include "ui/Gfx.h"

namespace oui {

namespace {
uint8_t roundByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
int roundi(float v) { return static_cast<int>(std::lround(v)); }
}  // namespace

Color Color::fade(float k) const {
    Color c = *this;
    // Only alpha is scaled; k is clamped to [0, 1] so fading never brightens. Example: alpha 200
    // at k 0.5 becomes 100.
    c.a = roundByte(a * std::clamp(k, 0.0f, 1.0f));
    return c;
}

Color Color::lerp(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Each channel moves linearly from p toward q and is rounded: p 0, q 200 at t 0.25 gives 50.
    auto mix = [t](uint8_t p, uint8_t q) { return roundByte(p + (float(q) - float(p)) * t); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

bool Image::load(const std::string& path) {
    ios::ImageRGBA img;
    // The image is rejected if loading fails, either side is not positive, or the buffer is
    // shorter than width * height * 4 bytes. The image is then left empty, so a failed load never
    // keeps an old picture.
    if (!ios::loadImage(path, img) || img.width <= 0 || img.height <= 0 ||
        img.pixels.size() < size_t(img.width) * img.height * 4) {
        w = h = 0;
        pixels.clear();
        return false;
    }
    w = img.width;
    h = img.height;
    pixels = std::move(img.pixels);
    // Trims any extra bytes so the buffer is exactly w * h * 4.
    pixels.resize(size_t(w) * h * 4);
    // Colour channels are premultiplied by alpha with rounding: (c * a + 127) / 255. Example: 200
    // at alpha 128 gives 25727 / 255 = 100.
    if (!img.premultiplied)
        for (size_t i = 0; i < pixels.size(); i += 4)
            for (int c = 0; c < 3; ++c) pixels[i + c] = uint8_t((pixels[i + c] * pixels[i + 3] + 127) / 255);
    return true;
}

void Image::alphaFromLuminance() {
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        // Takes the brightest channel, not a weighted luminance. Example: (10, 200, 30) becomes
        // (200, 200, 200, 200), so black turns fully transparent.
        const uint8_t m = std::max({pixels[i], pixels[i + 1], pixels[i + 2]});
        pixels[i] = pixels[i + 1] = pixels[i + 2] = pixels[i + 3] = m;
    }
}

// The crop may reach outside the source. Pixels that fall outside stay transparent zero, while the
// output always has the requested size.
Image Image::crop(int x, int y, int cw, int ch) const {
    Image out;
    if (cw <= 0 || ch <= 0) return out;
    out.w = cw;
    out.h = ch;
    out.pixels.assign(size_t(cw) * ch * 4, 0);
    for (int j = 0; j < ch; ++j)
        for (int i = 0; i < cw; ++i) {
            const int sx = x + i, sy = y + j;
            // Pixels outside the source are skipped, which leaves their zero fill.
            if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
            std::copy_n(&pixels[(size_t(sy) * w + sx) * 4], 4, &out.pixels[(size_t(j) * cw + i) * 4]);
        }
    return out;
}

Image Image::rotatedCCW() const {
    Image out;
    out.w = h;
    out.h = w;
    out.pixels.assign(pixels.size(), 0);
    // Destination (y, W - 1 - x) takes source (x, y): the right edge becomes the top.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Example: in a 4 x 2 source, pixel (3, 0) goes to (0, 0) and pixel (0, 1) goes to (1,
            // 3).
            const int dx = y, dy = w - 1 - x;
            std::copy_n(&pixels[(size_t(y) * w + x) * 4], 4, &out.pixels[(size_t(dy) * out.w + dx) * 4]);
        }
    return out;
}

namespace gfxmath {

bool softwareRenderer(const std::string& renderer) {
    std::string name = renderer;
    // Lower-cases the name byte by byte so the match ignores case. The cast to unsigned char keeps
    // tolower defined for bytes above 127.
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    // Each known software rasteriser name is matched as a substring anywhere in the renderer
    // string.
    for (const char* known : {"llvmpipe", "softpipe", "lavapipe", "software rasterizer", "gdi generic", "swiftshader",
                              "basic render driver"})
        if (name.find(known) != std::string::npos) return true;
    return false;
}

Mapping canvasMapping(int pixelW, int pixelH) {
    Mapping m;
    if (pixelW <= 0 || pixelH <= 0) return m;  // minimised: frame at 960 x 640
    m.pixelW = pixelW;
    m.pixelH = pixelH;
    // Letterboxing: the smaller of the two axis factors wins, so the whole canvas fits, and the
    // slack is split evenly as bars. Example: with sx 2 and sy 1.5 the scale is 1.5, and the
    // horizontal bars share pixelW - kCanvasW * 1.5.
    const float sx = pixelW / kCanvasW, sy = pixelH / kCanvasH;
    m.scale = sx <= sy ? sx : sy;
    m.offsetX = (pixelW - kCanvasW * m.scale) / 2;
    m.offsetY = (pixelH - kCanvasH * m.scale) / 2;
    return m;
}

Rect intersect(const Rect& t, const Rect& r) {
    const int x0 = std::max(t.x, r.x), y0 = std::max(t.y, r.y);
    const int x1 = std::min(t.x + t.w, r.x + r.w), y1 = std::min(t.y + t.h, r.y + r.h);
    // Disjoint rectangles give zero width or height instead of a negative size.
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

Rect scissorBox(const Rect& c, const Mapping& m) {
    // Y is measured from the bottom of the window, from the rect's lower edge. Example: scale 1,
    // no offsets, pixelH 640, y 10, h 20 gives y 610.
    return {roundi(c.x * m.scale + m.offsetX), roundi(m.pixelH - ((c.y + c.h) * m.scale + m.offsetY)),
            std::max(roundi(c.w * m.scale), 0), std::max(roundi(c.h * m.scale), 0)};
}

Image halve(const Image& s) {
    Image d;
    // Each side halves but never drops below 1, so a 5 x 1 image becomes 2 x 1.
    d.w = std::max(1, s.w / 2);
    d.h = std::max(1, s.h / 2);
    d.pixels.resize(size_t(d.w) * d.h * 4);
    auto at = [&](int x, int y, int c) {
        // Clamps reads at the right and bottom edge, so an odd or 1-pixel side reuses its last row
        // or column.
        x = std::min(x, s.w - 1);
        y = std::min(y, s.h - 1);
        return int(s.pixels[(size_t(y) * s.w + x) * 4 + c]);
    };
    for (int Y = 0; Y < d.h; ++Y)
        for (int X = 0; X < d.w; ++X)
            for (int c = 0; c < 4; ++c) {
                const int sum = at(2 * X, 2 * Y, c) + at(2 * X + 1, 2 * Y, c) + at(2 * X, 2 * Y + 1, c) +
                                at(2 * X + 1, 2 * Y + 1, c);
                // Averages a 2 x 2 block, adding 2 before dividing by 4 to round to nearest.
                d.pixels[(size_t(Y) * d.w + X) * 4 + c] = uint8_t((sum + 2) / 4);
            }
    return d;
}

std::vector<Image> mipChain(const Image& base) {
    std::vector<Image> chain;
    if (base.w <= 0 || base.h <= 0) return chain;
    const Image* cur = &base;
    // Stops once a 1 x 1 level is produced. The base itself is not in the chain; an 8 x 2 base
    // yields 4 x 1, 2 x 1 and 1 x 1.
    while (cur->w > 1 || cur->h > 1) {
        // halve reads *cur before push_back can reallocate. cur is then moved onto the new last
        // element.
        chain.push_back(halve(*cur));
        cur = &chain.back();
    }
    return chain;
}

Image resample(const std::vector<uint8_t>& src, int w, int h, int outW, int outH) {
    Image out;
    out.w = outW;
    out.h = outH;
    // Alpha stays 255 in the output: only the three colour channels are interpolated below.
    out.pixels.assign(size_t(outW) * outH * 4, 255);
    // Source rows are read bottom-up, so the result is flipped vertically relative to src.
    auto px = [&](int x, int y, int c) { return float(src[(size_t(h - 1 - y) * w + x) * 4 + c]); };
    for (int i = 0; i < outH; ++i) {
        // Pixel-centre mapping. Example: with h 4 and outH 2, row 0 samples sy 0.5, halfway
        // between source rows 0 and 1.
        const float sy = (i + 0.5f) * h / outH - 0.5f;
        const int iy = std::clamp(int(std::floor(sy)), 0, h - 1);
        const float fy = std::clamp(sy - iy, 0.0f, 1.0f);
        const int iy1 = std::min(iy + 1, h - 1);
        for (int j = 0; j < outW; ++j) {
            const float sx = (j + 0.5f) * w / outW - 0.5f;
            const int ix = std::clamp(int(std::floor(sx)), 0, w - 1);
            const float fx = std::clamp(sx - ix, 0.0f, 1.0f);
            const int ix1 = std::min(ix + 1, w - 1);
            for (int c = 0; c < 3; ++c) {
                const float top = px(ix, iy, c) * (1 - fx) + px(ix1, iy, c) * fx;
                const float bot = px(ix, iy1, c) * (1 - fx) + px(ix1, iy1, c) * fx;
                out.pixels[(size_t(i) * outW + j) * 4 + c] = roundByte(top * (1 - fy) + bot * fy);
            }
        }
    }
    return out;
}

}  // namespace gfxmath
}  // namespace oui
