// Screenshots: the finished frame (or the window) read back and written as PNG.
#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>
#include <stb_image_write.h>

#include <cstdio>
#include <system_error>

#include "platform/gl_fbo.h"
#include "platform/gles/render_scale.h"
#include "platform/platform.h"
#include "platform/screenshot_detail.h"
#include "platform/state.h"
#include "platform/targets.h"
#include "support/fileio.h"

namespace plat {

namespace detail {

// Output sizes use integer division, so rows and columns beyond a multiple of f are dropped: 641 x
// 961 with f 2 gives 320 x 480, each pixel the mean of a 2 x 2 block. An f below 1 is treated as
// 1.
void downscaleFlip(const std::vector<unsigned char>& src, int W, int H, int f,
                   std::vector<unsigned char>& out, int& w, int& h) {
    if (f < 1) f = 1;
    w = W / f;
    h = H / f;
    out.assign(static_cast<size_t>(w) * h * 4, 0);
    const unsigned area = static_cast<unsigned>(f * f);
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            // Unsigned sums hold at most 255 * f * f per channel; alpha is not read, since every
            // output pixel gets 255.
            unsigned sum[3] = {0, 0, 0};
            for (int k = 0; k < f; ++k) {
                // OpenGL rows start at the bottom of the picture.
                const unsigned char* row = &src[static_cast<size_t>(H - 1 - (i * f + k)) * W * 4];
                for (int l = 0; l < f; ++l) {
                    const unsigned char* p = row + static_cast<size_t>(j * f + l) * 4;
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
            unsigned char* o = &out[(static_cast<size_t>(i) * w + j) * 4];
            o[0] = static_cast<unsigned char>(sum[0] / area);
            o[1] = static_cast<unsigned char>(sum[1] / area);
            o[2] = static_cast<unsigned char>(sum[2] / area);
            o[3] = 255;
        }
    }
}

// A 320 x 480 portrait picture becomes 480 x 320; in Orient::Landscape the screen pixel at X 0, Y
// 0 reads column 319, row 0, the portrait picture's top-right corner.
void turnToScreen(const std::vector<unsigned char>& portrait, int w, int h, Orient o,
                  std::vector<unsigned char>& out, int& ow, int& oh) {
    // Portrait and empty pictures are copied unchanged.
    if (isPortrait(o) || w <= 0 || h <= 0) {
        out = portrait;
        ow = w;
        oh = h;
        return;
    }
    ow = h;
    oh = w;
    out.resize(static_cast<size_t>(ow) * oh * 4);
    const bool landscape = o == Orient::Landscape;
    for (int Y = 0; Y < oh; ++Y) {
        for (int X = 0; X < ow; ++X) {
            // The device pixel under the screen pixel's centre (present's mapping):
            // landscape dx = W - Y, dy = X; flipped dx = Y, dy = H - X.
            const int col = landscape ? w - 1 - Y : Y;
            const int row = landscape ? X : h - 1 - X;
            const unsigned char* s = &portrait[(static_cast<size_t>(row) * w + col) * 4];
            unsigned char* d = &out[(static_cast<size_t>(Y) * ow + X) * 4];
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = s[3];
        }
    }
}

// The PNG is encoded into memory first, so a failed encoding never creates a file. Write, flush
// and close results are combined, and any failure removes what was written.
bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, int w, int h,
              std::string* error) {
    std::vector<unsigned char> png;
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<unsigned char>*>(ctx);
        const auto* b = static_cast<const unsigned char*>(data);
        v->insert(v->end(), b, b + size);
    };
    // A zero size or a buffer shorter than w x h x 4 bytes skips encoding, and the empty result is
    // reported as an encoding failure.
    if (w > 0 && h > 0 && rgba.size() >= static_cast<size_t>(w) * h * 4)
        stbi_write_png_to_func(sink, &png, w, h, 4, rgba.data(), w * 4);
    if (png.empty()) {
        if (error) *error = "The picture could not be encoded as PNG.";
        SDL_Log("platform: screenshot %s: the picture could not be encoded", path.c_str());
        return false;
    }
    std::FILE* f = ov::fopenU8(path, "wb");
    if (!f) {
        if (error) *error = "Can't create " + path + ".";
        SDL_Log("platform: screenshot %s could not be created", path.c_str());
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // A full disk often shows only when the buffered bytes are flushed.
    ok = std::fflush(f) == 0 && ok;
    // fclose runs before `ok` is tested, so the file is closed even after a failed write or flush.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(ov::fsPath(path), ec);
        if (error) *error = "Can't write " + path + " (the disk may be full).";
        SDL_Log("platform: screenshot %s could not be written whole (the disk may be full); removed it",
                path.c_str());
    }
    return ok;
}

}  // namespace detail

namespace {

// W x H RGBA bytes of the read framebuffer, rows packed without padding; the
// caller's pack alignment is left as it was.
void readPixelsRGBA(int W, int H, unsigned char* out) {
    GLint pack = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    // Alignment 1 keeps rows packed for any width; with 4, rows whose byte length is not a
    // multiple of 4 would be padded.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, out);
    glPixelStorei(GL_PACK_ALIGNMENT, pack);
}

}  // namespace

// Always returns true. Without a game framebuffer `raw` stays zeros and the frame is black; with
// downscale the g_scale factor brings it back to device size.
bool readFrame(std::vector<unsigned char>& rgba, int& w, int& h, bool downscale) {
    const int W = targetWidth(), H = targetHeight();
    std::vector<unsigned char> raw(static_cast<size_t>(W) * H * 4);
    if (g_fbo) {
        // The multisampled game framebuffer cannot be read directly, so it is resolved first and
        // read from the resolve framebuffer.
        resolve();
        pBindFramebuffer(GL_READ_FRAMEBUFFER, g_resolveFbo);
        readPixelsRGBA(W, H, raw.data());
        // Rebinds the game framebuffer for both reading and drawing so the game keeps drawing
        // where it expects.
        pBindFramebuffer(GL_FRAMEBUFFER, g_fbo);
    }
    detail::downscaleFlip(raw, W, H, downscale ? g_scale : 1, rgba, w, h);
    return true;
}

bool saveFramePNG(const std::string& path, bool downscale, std::string* error) {
    std::vector<unsigned char> device, rgba;
    int dw = 0, dh = 0, w = 0, h = 0;
    readFrame(device, dw, dh, downscale);
    // The player sees the phone turned; the file shows what the player sees.
    detail::turnToScreen(device, dw, dh, displayOrientation(), rgba, w, h);
    return detail::writePng(path, rgba, w, h, error);
}

// Reads the window's default framebuffer at its pixel size and restores the previous read binding.
// A window with no area leaves `raw` empty, and writePng then reports an encoding failure.
bool saveWindowPNG(const std::string& path, std::string* error) {
    int W = 0, H = 0;
    if (g_win) SDL_GetWindowSizeInPixels(g_win, &W, &H);
    std::vector<unsigned char> raw(static_cast<size_t>(W > 0 ? W : 0) * (H > 0 ? H : 0) * 4);
    if (!raw.empty()) {
        GLint previous = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
        pBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        readPixelsRGBA(W, H, raw.data());
        pBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    }
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    detail::downscaleFlip(raw, W, H, 1, rgba, w, h);
    return detail::writePng(path, rgba, w, h, error);
}

// `folder` is joined without a separator, so it must end in one. Names are tried as t, then t_2 up
// to t_9999; the search stops there.
std::string screenshotPath(const std::string& folder, long long t) {
    char name[64];
    std::snprintf(name, sizeof name, "orvanta_%lld.png", t);
    std::string path = folder + name;
    // Two screenshots within one second must not overwrite each other.
    for (int n = 2; ov::fileExists(path) && n < 10000; ++n) {
        std::snprintf(name, sizeof name, "orvanta_%lld_%d.png", t, n);
        path = folder + name;
    }
    return path;
}

}  // namespace plat
