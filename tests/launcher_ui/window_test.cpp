// The toolkit in a real window (Xvfb, Mesa): pixels of text and widgets in both looks, clipping,
// screenshots for a person, and controller navigation through SDL's virtual gamepad.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include "png_write.h"
#include "testkit.h"
#include "theme_assets.h"
#include "ui/OrvUI.h"

namespace {

// One pixel's red, green and blue bytes, held as ints from 0 to 255.
struct Rgb {
    int r, g, b;
};

class RealWindow : public ::testing::Test {
protected:
    // Any backend left installed by a headless test is dropped before the graphics object is
    // replaced and a real 960 x 640 OpenGL window is opened. A missing display or window skips the
    // test instead of failing it. Theme, UI and input are reset after the window exists.
    void SetUp() override {
        // Without a window manager the test window may never get the input focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD)) GTEST_SKIP() << "no display: " << SDL_GetError();
        oui::gfx().setBackend(nullptr);
        oui::gfx() = oui::Gfx{};
        if (!oui::gfx().init("toolkit test", 960, 640, false)) GTEST_SKIP() << "no OpenGL window";
        oui::theme() = oui::Theme{};
        oui::ui() = oui::UI{};
        oui::input() = oui::Input{};
    }
    // Theme, input and graphics are torn down before SDL_Quit, and the backend pointer is cleared,
    // so the next SetUp starts from nothing.
    void TearDown() override {
        oui::theme() = oui::Theme{};
        oui::input().shutdown();
        oui::gfx().shutdown();
        oui::gfx().setBackend(nullptr);
        SDL_Quit();
    }
    void loadTheme(const std::string& assets, bool fallback) {
        oui::theme().load(assets, ovtest::sourceDir() + "res/fonts/");
        oui::theme().fallback = fallback;
    }
    // Draws one frame and reads the canvas back before the swap.
    oui::Image frame(const std::function<void()>& draw, double now = 1.0) {
        if (oui::ui().focusId.empty()) oui::ui().focusId = "w.button";  // focused long ago: no glitch
        oui::gfx().begin();
        oui::ui().beginFrame(now);
        draw();
        oui::ui().endFrame();
        oui::Image img;
        // EXPECT rather than ASSERT, so a failed read still presents the frame and returns the
        // image.
        EXPECT_TRUE(oui::gfx().readCanvas(img, 960, 640));
        oui::gfx().present();
        return img;
    }
    static Rgb at(const oui::Image& img, int x, int y) {
        // The image is read as row-major RGBA, with row 0 at the top, as the tests below expect.
        // For example, pixel (61, 282) in a 960-wide image starts at byte (282 * 960 + 61) * 4 =
        // 1083124.
        const uint8_t* p = &img.pixels[(size_t(y) * img.w + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Counts the pixels whose three channels all exceed the threshold. The rectangle is used as
    // given, so it must lie inside the image.
    static int brightIn(const oui::Image& img, const oui::Rect& r, int threshold = 160) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const Rgb c = at(img, x, y);
                n += c.r > threshold && c.g > threshold && c.b > threshold;
            }
        return n;
    }
    // The toggle and slider values are locals, so each call draws the same state: on, and 0.6.
    static void widgets() {
        oui::UI& u = oui::ui();
        oui::theme().panel({40, 40, 880, 560});
        oui::theme().logo(60, 60, 60, 1);
        u.label("the quick brown fox", 60, 150, 28, oui::pal::text);
        u.label("display text", 60, 200, 28, oui::pal::text, oui::Align::Left, 0, oui::Role::Display);
        u.button("w.button", {60, 260, 240, 44}, "import", "");
        bool on = true;
        u.toggle("w.toggle", {60, 320, 420, 34}, "music", on, "");
        float v = 0.6f;
        u.slider("w.slider", {60, 360, 420, 34}, "volume", v, 0, 1, 0.1f, "");
        u.progress({60, 420, 420, 20}, 0.5f, "");
        u.prompts({60, 560, 800, 30}, {{oui::Action::confirm, "choose"}, {oui::Action::back, "back"}});
    }
};

}  // namespace

TEST_F(RealWindow, FallbackLookDrawsTextAndWidgets) {
    loadTheme("", true);
    const oui::Image img = frame(widgets);
    EXPECT_GT(brightIn(img, {60, 150, 300, 40}), 40);   // body text
    EXPECT_GT(brightIn(img, {60, 200, 300, 40}), 40);   // display text in capitals
    EXPECT_GT(brightIn(img, {60, 60, 300, 60}), 40);    // the spelled-out logo
    // Row 282 is the middle of the button {60, 260, 240, 44}, and x 61 is its leftmost pixel but
    // one.
    const Rgb bar = at(img, 61, 282);                    // the focused button's left bar
    EXPECT_GT(bar.r, 180);
    EXPECT_LT(bar.g, 60);
    EXPECT_LT(at(img, 5, 5).r, 10);                      // outside the panel: black
    EXPECT_TRUE(uipictures::writePng(uipictures::picturesDir() + "toolkit-fallback-look.png", img));
}

TEST_F(RealWindow, GameThemeFromTheStandInCopy) {
    ovtest::TempDir dir;
    loadTheme(uitest::makeGameAssets(dir), false);
    ASSERT_TRUE(oui::theme().real);
    const oui::Image img = frame(widgets);
    // A lower threshold of 120 than the default is used for the logo taken from the game pictures.
    EXPECT_GT(brightIn(img, {60, 60, 164, 60}, 120), 100);  // the logo cut from the title picture
    EXPECT_GT(brightIn(img, {60, 150, 300, 40}), 40);
    const Rgb bar = at(img, 61, 282);
    EXPECT_GT(bar.r, 180);
    EXPECT_TRUE(uipictures::writePng(uipictures::picturesDir() + "toolkit-game-theme.png", img));
}

TEST_F(RealWindow, ClipsHoldAndAdditiveBlendingAdds) {
    loadTheme("", true);
    const oui::Image img = frame([] {
        // The clip covers x 100 to 149, so the full-screen red fill shows only there; 99 and 151
        // stay black.
        oui::gfx().pushClip({100, 100, 50, 50});
        oui::gfx().fillF(0, 0, 960, 640, {255, 0, 0, 255});
        oui::gfx().popClip();
        oui::gfx().fillF(300, 300, 50, 50, {0, 0, 200, 255});
        // Additive red at alpha 128 adds about 255 * 128 / 255, roughly 128, to the red channel
        // and leaves the blue of 200 alone.
        oui::gfx().fillF(300, 300, 50, 50, {255, 0, 0, 128}, oui::Blend::Add);
    });
    EXPECT_EQ(at(img, 120, 120).r, 255);
    EXPECT_EQ(at(img, 99, 120).r, 0);
    EXPECT_EQ(at(img, 151, 120).r, 0);
    const Rgb mixed = at(img, 320, 320);
    EXPECT_NEAR(mixed.r, 128, 2);  // half the red added
    EXPECT_NEAR(mixed.b, 200, 2);  // the blue kept
}

// The crossfade's snapshot is the last finished canvas: taken after the swap, or in the
// middle of the next frame's drawing, it still shows the presented picture, upright.
TEST_F(RealWindow, SnapshotIsTheLastPresentedCanvas) {
    auto presented = [] {
        oui::gfx().fillF(0, 0, 960, 320, {255, 0, 0, 255});    // top half red
        oui::gfx().fillF(0, 320, 480, 320, {0, 0, 255, 255});  // bottom left blue
        oui::gfx().fillF(480, 320, 480, 320, {0, 255, 0, 255});  // bottom right green
    };
    for (const bool midFrame : {false, true}) {
        SCOPED_TRACE(midFrame ? "taken while the next frame draws" : "taken after the swap");
        // Asked for again before every frame, since a frame without this request gives no snapshot
        // (checked at the end of the test).
        oui::gfx().keepCanvasFrames();
        frame(presented);
        if (midFrame) {
            oui::gfx().begin();
            oui::gfx().fillF(0, 0, 960, 640, {255, 255, 255, 255});
        }
        oui::Tex snap = oui::gfx().canvasSnapshot();
        ASSERT_NE(snap.id, 0u);
        EXPECT_EQ(snap.w, 960);
        EXPECT_EQ(snap.h, 640);
        // The snapshot is drawn over the whole canvas, and the four corners are checked. A picture
        // turned upside down would put red at the bottom and blue or green at the top.
        const oui::Image img = frame([&] { oui::gfx().draw(snap, 0, 0, 960, 640, {255, 255, 255, 255}); });
        oui::gfx().destroy(snap);
        const struct {
            int x, y;
            Rgb want;
        } points[] = {{10, 10, {255, 0, 0}}, {950, 300, {255, 0, 0}}, {10, 630, {0, 0, 255}}, {950, 630, {0, 255, 0}}};
        for (const auto& p : points) {
            const Rgb c = at(img, p.x, p.y);
            EXPECT_EQ(c.r, p.want.r) << p.x << "," << p.y;
            EXPECT_EQ(c.g, p.want.g) << p.x << "," << p.y;
            EXPECT_EQ(c.b, p.want.b) << p.x << "," << p.y;
        }
        if (!midFrame) {
            EXPECT_TRUE(uipictures::writePng(uipictures::picturesDir() + "crossfade-snapshot.png", img));
        }
    }
    // The snapshot is the caller's: a second one before the next frame is shown gets nothing,
    // never the undefined back buffer; nor does one that was not asked for before the frame.
    oui::gfx().keepCanvasFrames();
    frame(presented);
    oui::Tex a = oui::gfx().canvasSnapshot();
    EXPECT_NE(a.id, 0u);
    // A second snapshot from the same frame gives id 0.
    EXPECT_EQ(oui::gfx().canvasSnapshot().id, 0u);
    oui::gfx().destroy(a);
    frame(presented);
    // This frame had no keepCanvasFrames before it, so the snapshot is empty.
    EXPECT_EQ(oui::gfx().canvasSnapshot().id, 0u);
}

TEST_F(RealWindow, ASoftwareRendererGetsAWindowWithoutMultisampling) {
    // This check is only meaningful for a software renderer, so the test skips on hardware OpenGL.
    if (!oui::gfxmath::softwareRenderer(oui::gfx().glInfo)) GTEST_SKIP() << "hardware OpenGL: " << oui::gfx().glInfo;
    int buffers = -1;
    ASSERT_TRUE(SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers)) << SDL_GetError();
    EXPECT_EQ(buffers, 0);
    // The window still draws.
    loadTheme("", true);
    const oui::Image img = frame([] { oui::gfx().fillF(10, 10, 20, 20, {0, 255, 0, 255}); });
    EXPECT_EQ(at(img, 20, 20).g, 255);
}

TEST_F(RealWindow, LetterboxKeepsTheCanvasCentred) {
    // The window is made wider than the 960 x 640 canvas at the same height, so the canvas stays
    // at scale 1, with (1280 - 960) / 2 = 160 pixels of border on each side.
    SDL_SetWindowSize(oui::gfx().window, 1280, 640);
    SDL_SyncWindow(oui::gfx().window);
    // Without a window manager the X server resizes at once, but the answer may come late on
    // a busy machine.
    ASSERT_TRUE(ovtest::waitFor(
        [] {
            SDL_PumpEvents();
            int w = 0, h = 0;
            SDL_GetWindowSizeInPixels(oui::gfx().window, &w, &h);
            return w == 1280 && h == 640;
        },
        60))
        << "the window was never resized";
    loadTheme("", true);
    oui::gfx().begin();
    ASSERT_EQ(oui::gfx().pixelW, 1280);
    EXPECT_FLOAT_EQ(oui::gfx().offsetX, 160);
    oui::gfx().fillF(0, 0, 10, 10, {0, 255, 0, 255});
    oui::gfx().fillF(-100, 0, 10, 10, {0, 0, 255, 255});  // the border stays drawable
    std::vector<uint8_t> px;
    ASSERT_TRUE(oui::glBackend()->readPixels(0, 0, 1280, 640, px));
    // readPixels gives rows bottom-up, so y is flipped with 639 - y; byte 1 is green and byte 2 is
    // blue.
    auto g = [&](int x, int y) { return px[(size_t(639 - y) * 1280 + x) * 4 + 1]; };
    auto b = [&](int x, int y) { return px[(size_t(639 - y) * 1280 + x) * 4 + 2]; };
    // Canvas x 0 to 10 lands on window pixels 160 to 170, so 165 is green. Canvas x -100 lands on
    // 60 to 70, inside the left border, so 65 is blue.
    EXPECT_EQ(g(165, 5), 255);
    EXPECT_EQ(b(65, 5), 255);
    oui::gfx().present();
}

TEST_F(RealWindow, VirtualGamepadMovesTheFocus) {
    loadTheme("", true);
    SDL_VirtualJoystickDesc desc;
    SDL_INIT_INTERFACE(&desc);
    desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
    desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
    desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
    desc.name = "Virtual Pad";
    const SDL_JoystickID id = SDL_AttachVirtualJoystick(&desc);
    ASSERT_NE(id, 0u);
    SDL_Joystick* js = SDL_OpenJoystick(id);
    ASSERT_NE(js, nullptr);
    int activated = 0;
    auto page = [&] {
        oui::UI& u = oui::ui();
        u.button("p.first", {100, 100, 200, 40}, "first", "");
        if (u.button("p.second", {100, 200, 200, 40}, "second", "")) ++activated;
    };
    double now = 0;
    // Each frame updates the joysticks, feeds every pending SDL event into input, and closes input
    // at the same time that is passed to the UI frame.
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            SDL_UpdateJoysticks();
            oui::input().beginFrame();
            SDL_Event e;
            while (SDL_PollEvent(&e)) oui::input().handle(e);
            oui::input().endFrame(now);
            frame(page, now);
            now += 1.0 / 60;
        }
    };
    // A few frames give the attached pad time to be reported through events; with nothing focused,
    // the first button takes the focus.
    run(3);
    ASSERT_EQ(oui::input().gamepads.size(), 1u);
    EXPECT_EQ(oui::ui().focusId, "p.first");
    // Held for two frames and released for two, so both the press and the release are seen as
    // events.
    SDL_SetJoystickVirtualButton(js, SDL_GAMEPAD_BUTTON_DPAD_DOWN, true);
    run(2);
    SDL_SetJoystickVirtualButton(js, SDL_GAMEPAD_BUTTON_DPAD_DOWN, false);
    run(2);
    EXPECT_EQ(oui::ui().focusId, "p.second");
    EXPECT_EQ(oui::input().device, oui::Device::Xbox);
    // The south face button is held and released in the same way; the second button must activate
    // exactly once.
    SDL_SetJoystickVirtualButton(js, SDL_GAMEPAD_BUTTON_SOUTH, true);
    run(2);
    SDL_SetJoystickVirtualButton(js, SDL_GAMEPAD_BUTTON_SOUTH, false);
    run(2);
    EXPECT_EQ(activated, 1);
    // Closed and detached so the virtual pad does not remain when TearDown shuts SDL down.
    SDL_CloseJoystick(js);
    SDL_DetachVirtualJoystick(id);
}
