#pragma once
// What the game host needs of the game: the app delegate's lifecycle, tick,
// drawing, touches, tilt and save, and a few readings for the host's own
// decisions (START's place, the core's counters). The program's one
// implementation wraps the app delegate; host tests may use a fake.
#include "game/app/touch_delivery.h"

namespace host {

struct CoreCounters {
    bool haveCore = false;
    bool playing = false;  // a title exists and is not active
    int good = 0;          // good catches
    int miss = 0;          // misses
    bool dead = false;
};

class HostGame : public TouchSink {
public:
    // Creates the delegate, reads the save and builds the game, then logs
    // "applicationDidFinishLaunching".
    virtual void launch() = 0;
    virtual void pause() = 0;           // pause(1)
    virtual void resume() = 0;
    virtual int isPaused() = 0;
    virtual void setView() = 0;         // lays the screen out again
    virtual void calc() = 0;
    virtual void draw() = 0;
    virtual void setDrawDone() = 0;
    virtual int screenRotation() = 0;   // 0, 90 or 180
    virtual void setAcceleration(float x, float y, float z) = 0;
    // Gathers and writes the save file. False only when a write failed.
    virtual bool save() = 0;
    // The path save() writes, for log lines.
    virtual std::string savePath() = 0;
    // START's place in centred coordinates, y up; false without a START button.
    virtual bool startButton(float& x, float& y) = 0;
    virtual CoreCounters counters() = 0;
};

}  // namespace host
