#pragma once
// Runs the real game host in this process on a virtual clock: the data folder
// and the program folder redirected into a temporary folder, scripted touches
// and hotkeys by virtual time, a message box that only records, and the real
// window under a headless video driver.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/config.h"
#include "game/app/host.h"
#include "testkit.h"

namespace apptest {

// A recording game for the host's own tests.
class FakeGame : public host::HostGame {
public:
    struct Record {
        std::vector<std::string> calls;  // lifecycle and touch calls in order
        std::vector<std::vector<CGPoint>> touches;  // the changed set of each touch call
        int calcs = 0;
        int draws = 0;
        int saves = 0;
        std::vector<float> tiltX;        // setAcceleration's x per call
        int paused = 0;
    };
    explicit FakeGame(std::shared_ptr<Record> r) : r_(std::move(r)) {}

    void launch() override { r_->calls.push_back("launch"); }
    void pause() override {
        ++r_->paused;
        r_->calls.push_back("pause");
    }
    void resume() override {
        if (r_->paused > 0) --r_->paused;
        r_->calls.push_back("resume");
    }
    int isPaused() override { return r_->paused; }
    void setView() override { r_->calls.push_back("setView"); }
    void calc() override {
        ++r_->calcs;
        if (onCalc) onCalc(r_->calcs);
    }
    void draw() override { ++r_->draws; }
    void setDrawDone() override {}
    int screenRotation() override { return 180; }
    void setAcceleration(float x, float, float) override { r_->tiltX.push_back(x); }
    bool save() override {
        ++r_->saves;
        return saveResult;
    }
    std::string savePath() override { return "/nowhere/orvanta102.dat"; }
    bool startButton(float& x, float& y) override {
        x = -100;
        y = 0;
        return true;
    }
    host::CoreCounters counters() override { return {}; }
    void touchesBegan(NSSet* t, UIEvent*) override { touch("began", t); }
    void touchesMoved(NSSet* t, UIEvent*) override { touch("moved", t); }
    void touchesEnded(NSSet* t, UIEvent*) override { touch("ended", t); }
    void touchesCancelled(NSSet* t, UIEvent*) override { touch("cancelled", t); }

    bool saveResult = true;
    std::function<void(int calcs)> onCalc;

private:
    void touch(const char* kind, NSSet* t) {
        r_->calls.push_back(kind);
        std::vector<CGPoint> pts;
        for (const UITouch* u : t->objects) pts.push_back(u->location);
        r_->touches.push_back(pts);
    }
    std::shared_ptr<Record> r_;
};

// Scripted input by virtual seconds since the loop's first clock reading.
struct ScriptedInput {
    double at;
    std::vector<plat::TouchEvent> touches;
    plat::Hotkeys hot{};
    bool focused = true;
    bool setFocus = false;
    double stall = 0;  // the clock jumps by this much once
};

class VirtualHost {
public:
    VirtualHost();
    ~VirtualHost();

    // Runs the host with these arguments after "orvanta"; returns its code.
    int run(const std::vector<std::string>& args);

    // The data folder (per-user folder stand-in) and a config path in it.
    const std::string& data() const { return data_; }
    std::string configPath() const { return data_ + "config.json"; }
    std::string assetsDir() const { return data_ + "assets"; }

    host::HostSeams seams;
    std::vector<ScriptedInput> script;
    std::vector<std::pair<std::string, std::string>> boxes;  // message boxes shown
    std::vector<std::string> opened;                          // addresses opened
    std::vector<std::string> log;                             // SDL log lines of the run
    double virtualStart = 0;
    bool quitNow = false;  // the next pump reports a closed window
    double clock = 0.0;

private:
    ovtest::TempDir tmp_;
    std::string data_;
    std::string program_;
    size_t next_ = 0;
    bool started_ = false;
    bool focused_ = true;
    plat::Hotkeys pending_{};
};

// The good stand-in copy the build generated.
std::string standinIpa();
// Copies the good stand-in's 47 files into `folder`.
void putAssets(const std::string& folder);
// Copies the 47 files of the copy at `source` into `folder`.
void putAssetsFrom(const std::string& source, const std::string& folder);
// The stand-in copy whose game is played by the recorded runs.
std::string goldenApp();
// Settings for a run whose logic is under test: a fixed seed and the smallest picture
// (the logic does not depend on it), so the run is quick.
ov::Config quickRunConfig(int seed);

bool contains(const std::vector<std::string>& lines, const std::string& part);

}  // namespace apptest
