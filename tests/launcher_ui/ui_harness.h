#pragma once
// Test helpers for the UI toolkit: a renderer backend that records what is drawn, and a frame
// driver that runs UI frames at set times, injects actions and drives widgets by id.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "ui/Gfx.h"
#include "ui/Input.h"
#include "ui/OrvUI.h"

namespace uitest {

struct Draw {
    oui::Prim prim;
    std::vector<oui::Vertex> v;
    uint32_t tex;
};

class RecordingBackend : public oui::Backend {
public:
    std::vector<Draw> draws;
    std::vector<std::vector<std::pair<int, int>>> uploads;  // level sizes of each upload
    std::vector<uint32_t> released;
    bool scissorOn = false;
    oui::Rect scissorBox;
    uint32_t nextId = 1;
    std::vector<uint8_t> readBack;  // served by readPixels when not empty

    void frameStart(int, int) override { draws.clear(); }
    void state2D(int, int, float, float, float, float) override {}
    void scissor(bool on, int x, int y, int w, int h) override {
        scissorOn = on;
        scissorBox = {x, y, w, h};
    }
    void submit(oui::Prim p, const oui::Vertex* v, int n, uint32_t tex) override {
        draws.push_back({p, std::vector<oui::Vertex>(v, v + n), tex});
    }
    uint32_t upload(const std::vector<oui::Image>& levels, bool, bool) override {
        std::vector<std::pair<int, int>> sizes;
        for (const auto& l : levels) sizes.emplace_back(l.w, l.h);
        uploads.push_back(sizes);
        return nextId++;
    }
    void release(uint32_t id) override { released.push_back(id); }
    bool readPixels(int, int, int w, int h, std::vector<uint8_t>& out) override {
        if (readBack.size() != size_t(w) * h * 4) return false;
        out = readBack;
        return true;
    }
    int count(uint32_t tex) const {
        int n = 0;
        for (const Draw& d : draws) n += d.tex == tex;
        return n;
    }
};

// Installs a recording backend over a headless 960 x 640 canvas, fresh UI and input state and
// the fallback theme with the real fonts of the source tree; records every UI sound asked for.
class FrameDriver {
public:
    explicit FrameDriver(int pixelW = 960, int pixelH = 640);
    ~FrameDriver();

    RecordingBackend backend;
    double time = 0;
    std::vector<std::string> sounds;

    // One frame at `time` (then time += dt): the actions fire, the draw function runs between
    // the UI's beginFrame and endFrame.
    void frame(const std::function<void()>& draw, std::initializer_list<oui::Action> actions = {},
               double dt = 1.0 / 60);
    // Pointer events of the next frame, in canvas units.
    void pointerMove(float x, float y);
    void pointerPress(float x, float y);
    void pointerRelease(float x, float y);
    void wheel(float amount);
    // Clicks an item by id (press in one frame, release in the next).
    void click(const std::string& id, const std::function<void()>& draw);
    // The rectangle the item had in the last frame (fails the test when absent).
    oui::Rect rectOf(const std::string& id) const;
    bool registered(const std::string& id) const;
    int soundCount(const std::string& file) const;

private:
    struct Pending {
        int kind;  // 0 move, 1 press, 2 release, 3 wheel
        float x, y;
    };
    std::vector<Pending> pending_;
};

}  // namespace uitest
