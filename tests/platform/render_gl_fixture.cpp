/*
 * Brings the platform up under headless drivers through a wrapper whose constructor calls
 * plat::init and whose destructor calls plat::shutdown. It also reads the window's back buffer
 * into a top-down picture, saves pictures as PNG files under the build directory, and paints
 * device rectangles straight into the game framebuffer. captureLog installs a log hook that
 * appends every line to one static list and still passes it to SDL's default output. logContains
 * scans that list, so a test must call captureLog before the code whose messages it checks.
 */
#include "render_gl_fixture.h"

#include <stb_image_write.h>

#include "platform/gles/render_scale.h"
#include "support/fileio.h"
#include "testkit.h"

namespace rendertest {

void chooseHeadlessDrivers() {
#ifndef _WIN32
    // Environment variables take precedence over normal-priority hints.
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
#endif
    SDL_SetHint(SDL_HINT_AUDIO_DRIVER, "dummy");
}

Platform::Platform(const ov::Config& cfg) {
    chooseHeadlessDrivers();
    ok_ = plat::init(cfg);
}

Platform::~Platform() { plat::shutdown(); }

Picture readWindow() {
    Picture p;
    SDL_GetWindowSizeInPixels(plat::window(), &p.w, &p.h);
    // Four bytes per pixel, with pack alignment 1 set below, so GL writes rows without padding and
    // the buffer is exactly w * h * 4 bytes.
    std::vector<unsigned char> raw(static_cast<size_t>(p.w) * p.h * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, p.w, p.h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    p.rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(p.w) * 4;
    // GL returns rows bottom-up, so picture row y is copied from GL row h - 1 - y; with h = 640
    // the picture's top row comes from GL row 639.
    for (int y = 0; y < p.h; ++y)
        std::copy_n(&raw[static_cast<size_t>(p.h - 1 - y) * row], row, &p.rgba[static_cast<size_t>(y) * row]);
    return p;
}

void savePicture(const std::string& name, const Picture& p) {
    const std::string dir = ovtest::buildDir() + "test-pictures/";
    ov::makeDirs(dir);
    stbi_write_png((dir + name + ".png").c_str(), p.w, p.h, 4, p.rgba.data(), p.w * 4);
}

void fillDevice(int x0, int y0, int x1, int y1, float r, float g, float b) {
    const int s = plat::g_scale;
    plat::bindGameFramebuffer();
    glEnable(GL_SCISSOR_TEST);
    // 480 is the frame's height in device points, and GL scissor y counts up from the bottom, so
    // the rectangle's lower edge y1 becomes 480 - y1; at s = 2 the rectangle (0, 0)-(160, 240)
    // becomes a scissor at (0, 480) of size 320 x 480.
    glScissor(x0 * s, (480 - y1) * s, (x1 - x0) * s, (y1 - y0) * s);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

namespace {
void SDLCALL collect(void*, int category, SDL_LogPriority priority, const char* message) {
    logLines().emplace_back(message ? message : "");
    SDL_GetDefaultLogOutputFunction()(nullptr, category, priority, message);  // still shown
}
}  // namespace

std::vector<std::string>& logLines() {
    static std::vector<std::string> lines;
    return lines;
}

void captureLog() {
    logLines().clear();
    SDL_SetLogOutputFunction(collect, nullptr);
}

bool logContains(const std::string& part) {
    for (const auto& l : logLines())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace rendertest
