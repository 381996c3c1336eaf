#pragma once
// Runs the application object in a real window on a virtual clock, frame by frame, with a
// script that looks at the state after each frame and injects keys, focus and drops.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>

#include <SDL3/SDL.h>

#include "App.h"
#include "import/dump_scan.h"
#include "key_event.h"
#include "support/config.h"
#include "support/fileio.h"
#include "support/paths.h"
#include "testkit.h"
#include "ui_items.h"
#include "ui/Background.h"
#include "ui/Input.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"

namespace shelltest {

// A gate a stand-in task waits on until the test opens it.
class Gate {
public:
    void open() {
        std::lock_guard<std::mutex> l(m_);
        open_ = true;
        cv_.notify_all();
    }
    void wait() {
        std::unique_lock<std::mutex> l(m_);
        cv_.wait(l, [this] { return open_; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
};

inline void pushKey(SDL_Keycode key) {
    SDL_Event down = ovtest::keyEvent(key), up = ovtest::keyEvent(key, false);
    SDL_PushEvent(&down);
    SDL_PushEvent(&up);
}

// The dropped path must outlive the event: it is kept here until the next drop.
inline void pushDrop(const std::string& path) {
    static std::string kept;
    kept = path;
    SDL_Event e{};
    e.type = SDL_EVENT_DROP_FILE;
    e.drop.data = kept.c_str();
    SDL_PushEvent(&e);
}

// Activates a widget in the next frame: focus it and press Return.
inline void press(ol::App& app, const std::string& id) {
    app.focusRequest = id;
    pushKey(SDLK_RETURN);
}

using ltest::registered;

class ShellApp : public ::testing::Test {
protected:
    ovtest::TempDir data;
    ovtest::TempDir exe;
    std::filesystem::path oldCwd;
    double t = 0;
    int frames = 0;

    static std::string& dataPath() {
        static std::string s;
        return s;
    }
    static std::string& exePath() {
        static std::string s;
        return s;
    }

    void SetUp() override {
        dataPath() = data.path();
        exePath() = exe.path();
        ov::paths_seam::resetForTests();
        ov::paths_seam::setPrefPathQuery([] { return ov::paths_seam::Answer{true, dataPath()}; });
        ov::paths_seam::setBasePathQuery([] { return ov::paths_seam::Answer{true, exePath()}; });
        ov::Config::get() = ov::Config{};
        ol::App::workerTasks = ol::Worker::systemTasks();
        ol::App::autoSearchFn = [](const std::string&, const std::string&) { return std::vector<std::string>{}; };
        if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD | SDL_INIT_EVENTS)) GTEST_SKIP() << SDL_GetError();
        oldCwd = std::filesystem::current_path();
        std::filesystem::current_path(ov::fsPath(ovtest::sourceDir()));
        oui::gfx() = oui::Gfx{};
        oui::theme() = oui::Theme{};
        oui::ui() = oui::UI{};
        oui::input() = oui::Input{};
    }
    void TearDown() override {
        if (!oldCwd.empty()) std::filesystem::current_path(oldCwd);
        oui::theme() = oui::Theme{};
        SDL_Quit();
        ol::App::workerTasks = ol::Worker::systemTasks();
        ol::App::autoSearchFn = ov::autoDetectDumps;
        ov::Config::get() = ov::Config{};
        ov::paths_seam::setPrefPathQuery(nullptr);
        ov::paths_seam::setBasePathQuery(nullptr);
        ov::paths_seam::resetForTests();
    }

    // Runs until the script returns false (or maxFrames); each frame advances the clock by dt.
    int run(ol::App& app, const std::function<bool(ol::App&, int)>& script, int maxFrames = 3000,
            double dt = 1.0 / 60, ol::Options opts = {}) {
        t = 0;
        frames = 0;
        app.clock = [this] { return t; };
        app.afterFrame = [&, this](ol::App& a) {
            t += dt;
            ++frames;
            if (!script(a, frames) || frames >= maxFrames) a.quit = true;
        };
        return app.run(opts);
    }
};

}  // namespace shelltest
