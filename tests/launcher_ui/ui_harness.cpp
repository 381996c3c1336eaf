// The recording renderer and frame driver of the toolkit tests.
#include "ui_harness.h"

#include <gtest/gtest.h>

#include "testkit.h"
#include "ui/Theme.h"

namespace uitest {

// Installs the recording backend before the headless size is set, then replaces the UI, input and
// theme singletons so nothing carries over from an earlier test; the closing gfx().begin() opens a
// frame, so widgets called straight from a test, outside frame(), still reach the backend.
FrameDriver::FrameDriver(int pixelW, int pixelH) {
    oui::gfx().setBackend(&backend);
    oui::gfx().setHeadlessSize(pixelW, pixelH);
    oui::ui() = oui::UI{};
    oui::input() = oui::Input{};
    // A fresh theme: textures of an earlier backend must not be drawn with this one.
    oui::theme() = oui::Theme{};
    oui::Theme& t = oui::theme();
    t.load("", ovtest::sourceDir() + "res/fonts/");
    t.fallback = true;
    // The hook captures this driver, which is why the destructor clears it before the driver goes
    // away.
    t.soundHook = [this](const std::string& f) { sounds.push_back(f); };
    oui::gfx().begin();
}

// The backend is a member of this driver, so the global graphics object must stop pointing at it
// here.
FrameDriver::~FrameDriver() {
    oui::theme().soundHook = nullptr;
    oui::gfx().setBackend(nullptr);
}

void FrameDriver::pointerMove(float x, float y) { pending_.push_back({0, x, y}); }
void FrameDriver::pointerPress(float x, float y) { pending_.push_back({1, x, y}); }
void FrameDriver::pointerRelease(float x, float y) { pending_.push_back({2, x, y}); }
void FrameDriver::wheel(float amount) { pending_.push_back({3, amount, 0}); }

// Queued pointer events are turned into SDL events and handled first, then the given actions are
// raised, and only then does input close its frame at the current time. The time advances after
// drawing, so the first frame runs at 0; with the default dt of 1/60, three frames leave time at
// 0.05.
void FrameDriver::frame(const std::function<void()>& draw, std::initializer_list<oui::Action> actions, double dt) {
    oui::Input& in = oui::input();
    in.beginFrame();
    for (const Pending& p : pending_) {
        SDL_Event e{};
        // Headless canvas at scale 1 with no offsets: window units are canvas units.
        if (p.kind == 0) {
            e.type = SDL_EVENT_MOUSE_MOTION;
            e.motion.x = p.x;
            e.motion.y = p.y;
        } else if (p.kind == 3) {
            e.type = SDL_EVENT_MOUSE_WHEEL;
            // A wheel entry keeps its amount in the x slot.
            e.wheel.y = p.x;
        } else {
            e.type = p.kind == 1 ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = p.x;
            e.button.y = p.y;
        }
        in.handle(e);
    }
    // Each queued event is delivered in exactly one frame.
    pending_.clear();
    for (oui::Action a : actions) in.flag(a) = true;
    in.endFrame(time);
    oui::gfx().begin();
    oui::ui().beginFrame(time);
    draw();
    oui::ui().endFrame();
    time += dt;
}

// The first item with a matching id in the last frame's list wins; an absent id records a
// non-fatal failure and returns a default rectangle.
oui::Rect FrameDriver::rectOf(const std::string& id) const {
    for (const auto& it : oui::ui().items)
        if (it.id == id) return it.rect;
    ADD_FAILURE() << "no item " << id;
    return {};
}

bool FrameDriver::registered(const std::string& id) const {
    for (const auto& it : oui::ui().items)
        if (it.id == id) return true;
    return false;
}

void FrameDriver::click(const std::string& id, const std::function<void()>& draw) {
    const oui::Rect r = rectOf(id);
    // For the rect {200, 100, 400, 34}, the centre is (400, 117).
    const float cx = r.x + r.w / 2.0f, cy = r.y + r.h / 2.0f;
    pointerMove(cx, cy);
    pointerPress(cx, cy);
    frame(draw);
    pointerRelease(cx, cy);
    frame(draw);
}

int FrameDriver::soundCount(const std::string& file) const {
    int n = 0;
    for (const auto& s : sounds) n += s == file;
    return n;
}

}  // namespace uitest
