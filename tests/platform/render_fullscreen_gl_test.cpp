// Full screen, display modes and the choice of display, under a headless driver.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/state.h"
#include "render_gl_fixture.h"

namespace {

bool fullscreen() { return (SDL_GetWindowFlags(plat::window()) & SDL_WINDOW_FULLSCREEN) != 0; }

// Without a window manager (Xvfb) full screen never takes effect; the
// offscreen driver applies it at once.
bool fullscreenTakesEffect() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string(driver) == "offscreen";
}

struct ModeCase {
    const char* name;
    const char* mode;
    const char* resolution;
    bool noCloseModeLine;  // "no display mode close to ..." expected
    bool exclusiveLine;    // an exclusive mode was set (or SDL's refusal logged)
};

TEST(RenderFullscreenGl, ModesAndResolutions) {
    const ModeCase cases[] = {
        // Headless displays have one small mode: nothing is close to 8K.
        {"exclusive, unavailable size", "exclusive", "7680x4320@60", true, true},
        {"exclusive, unreadable text: desktop mode, no complaint", "exclusive", "big", false, true},
        {"exclusive, desktop", "exclusive", "desktop", false, true},
        {"borderless never changes the mode", "borderless", "1024x768@60", false, false},
    };
    for (const auto& c : cases) {
        rendertest::captureLog();
        ov::Config cfg;
        cfg.display.mode = c.mode;
        cfg.display.fullscreen_resolution = c.resolution;
        rendertest::Platform p(cfg);
        ASSERT_TRUE(p.ok()) << c.name;
        if (fullscreenTakesEffect()) {
            EXPECT_TRUE(fullscreen()) << c.name;
        }
        EXPECT_EQ(rendertest::logContains("platform: no display mode close to " + std::string(c.resolution) + " ("),
                  c.noCloseModeLine)
            << c.name;
        // The offscreen driver lists no full-screen modes, so SDL refuses even
        // the desktop mode; Xvfb accepts its one mode.
        EXPECT_EQ(rendertest::logContains("platform: exclusive fullscreen ") ||
                      rendertest::logContains("platform: SDL_SetWindowFullscreenMode: "),
                  c.exclusiveLine)
            << c.name;
        EXPECT_TRUE(rendertest::logContains(std::string("platform: ") + c.mode + " window ")) << c.name;
        if (fullscreenTakesEffect()) {
            plat::toggleFullscreen();
            EXPECT_FALSE(fullscreen()) << c.name;
            plat::toggleFullscreen();
            EXPECT_TRUE(fullscreen()) << c.name;
        }
    }
}

TEST(RenderFullscreenGl, UnknownDisplayFallsBackToThePrimaryAndListsThem) {
    rendertest::captureLog();
    ov::Config cfg;
    cfg.display.monitor = "No Such Monitor";
    rendertest::Platform p(cfg);
    ASSERT_TRUE(p.ok());
    EXPECT_TRUE(rendertest::logContains(
        "platform: display \"No Such Monitor\" not found, using the primary display"));
    EXPECT_TRUE(rendertest::logContains("platform:   display 0: \""));
    EXPECT_EQ(SDL_GetDisplayForWindow(plat::window()), SDL_GetPrimaryDisplay());
}

}  // namespace
