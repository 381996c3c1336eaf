#pragma once
// Drives the application's pages without a window: a renderer backend that draws nothing
// over a 960 x 640 canvas, the fallback theme with the source tree's fonts, config.json in a
// temporary data folder, and frames in which actions fire on a widget chosen by id.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "App.h"
#include "testkit.h"
#include "ui/Gfx.h"
#include "ui/Input.h"
#include "ui/OrvUI.h"

namespace pagetest {

class NullBackend : public oui::Backend {
public:
    int submits = 0;
    uint32_t nextId = 1;
    void frameStart(int, int) override {}
    void state2D(int, int, float, float, float, float) override {}
    void scissor(bool, int, int, int, int) override {}
    void submit(oui::Prim, const oui::Vertex*, int, uint32_t) override { ++submits; }
    uint32_t upload(const std::vector<oui::Image>&, bool, bool) override { return nextId++; }
    void release(uint32_t) override {}
    bool readPixels(int, int, int, int, std::vector<uint8_t>&) override { return false; }
};

using Page = void (ol::App::*)(const oui::Rect&);
// The main frame (tab bar, page or browser, play shortcut, footer), the wizard's frame.
using Frame = void (ol::App::*)();
inline const oui::Rect kPage{52, 148, 856, 380};

class PageDriver {
public:
    PageDriver();
    ~PageDriver();
    PageDriver(const PageDriver&) = delete;
    PageDriver& operator=(const PageDriver&) = delete;

    ovtest::TempDir data;
    NullBackend backend;
    std::vector<std::string> sounds;
    double time = 1;
    ol::App* app = nullptr;
    // The rectangle a page is given (the main frame's page rectangle unless a test changes it).
    oui::Rect page = kPage;

    // One frame of the page: `focus` (when not empty) is focused first, then the actions fire.
    void frame(Page page, std::initializer_list<oui::Action> actions = {}, const std::string& focus = "",
               double dt = 1.0 / 60);
    // The same with a whole frame of the application as its loop draws it: the pending focus
    // request first, then the frame and the message boxes (overlays).
    void frame(Frame whole, std::initializer_list<oui::Action> actions = {}, const std::string& focus = "",
               double dt = 1.0 / 60);
    // Focuses an item in one frame and fires the actions on it in the next.
    void act(Page page, const std::string& id, std::initializer_list<oui::Action> actions);
    // Raw keys pressed in the next frame (key codes), as the digest reports them.
    std::vector<SDL_Keycode> keys;
    // SDL events the digest takes in the next frame, before the keys above.
    std::vector<SDL_Event> events;
    // config.json as stored now, read into a fresh configuration.
    ov::Config stored() const;
    bool configExists() const;
    int count(const std::string& sound) const;

private:
    void step(const std::function<void()>& draw, std::initializer_list<oui::Action> actions,
              const std::string& focus, double dt, bool takeFocusRequest);
};

// The game program as the launcher starts it, without anything running: the program file
// lies in a temporary folder given as the launcher's own, and the process calls are stand-ins.
// A started run lasts until end(). Made before the PageDriver: the application takes the
// program's path when it is made.
class StandInGame {
public:
    StandInGame();
    ~StandInGame();  // ends a run still going and puts the real calls back
    StandInGame(const StandInGame&) = delete;
    StandInGame& operator=(const StandInGame&) = delete;
    int starts() const;
    void end(int code = 0);

private:
    ovtest::TempDir folder_;
};

// Asks `done` every millisecond until it holds; false when it still does not after `seconds`,
// a limit that only tells a hang from a slow machine.
bool waitUntil(const std::function<bool()>& done, double seconds = 60);

// A save of the game's layout with these scores, optionally holding a suspended game
// (level 7), and writing it as the current save.
std::vector<uint8_t> saveImage(int32_t last, int32_t best, bool suspended = false);
void writeSave(const std::vector<uint8_t>& bytes);

}  // namespace pagetest
