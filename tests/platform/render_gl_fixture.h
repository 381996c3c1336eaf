#pragma once
// Shared by the GL tests of the window, presentation, shims and screenshots:
// a real plat::init under SDL's offscreen video driver (no X server needed; a
// driver chosen in SDL_VIDEO_DRIVER wins), pixel read-back of the window and
// pictures saved for a person to look at.
#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/config.h"

namespace rendertest {

// Picks headless drivers for the next SDL_Init (kept when already chosen).
void chooseHeadlessDrivers();

// plat::init in the constructor, plat::shutdown in the destructor.
class Platform {
public:
    explicit Platform(const ov::Config& cfg);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

// The offscreen driver's display is 1024 x 768 and its GL surface keeps the
// size the window was created with, so tests open windows that fit as they are
// (up to about 1000 x 670) instead of resizing them.

// Top-down RGBA picture.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

// The window's back buffer as presented (before the swap).
Picture readWindow();

// Saves into <build>/test-pictures/<name>.png.
void savePicture(const std::string& name, const Picture& p);

// Fills device rectangle [x0, x1) x [y0, y1) of the game frame (device points,
// y down) with a colour; the game framebuffer stays bound.
void fillDevice(int x0, int y0, int x1, int y1, float r, float g, float b);

// Every SDL log line since the last clear (captured from the first call on).
std::vector<std::string>& logLines();
void captureLog();
bool logContains(const std::string& part);

}  // namespace rendertest
