#pragma once
// The launcher's animated backdrop: twinkling stars, the game's core (or a wireframe sphere
// in its place), and with the game theme a chick that now and then crosses the screen.
#include <cstdint>
#include <random>
#include <vector>

#include "ui/CoreScene.h"

namespace oui {

class Background {
public:
    struct Star {
        float x = 0, y = 0, size = 0, phase = 0, speed = 0;
        bool big = false;
        float angle = 0;
    };
    struct Feather {
        float x = 0, y = 0, vx = 0, vy = 0, angle = 0, life = 0;
    };

    std::vector<Star> stars;
    scene::CoreScene scene;
    bool useScene = false;
    bool sceneStarted = false;
    bool resolvePrepared = false;  // the driver's resolve was built (once per program)
    float fade = 0;
    float fadeTarget = 1;
    double tickDebt = 0;
    float spinAngle = 0;
    float spinEnergy = 0;
    double nextFlight = 25;
    double flightStart = -1;
    float flightY = 0;
    float flightDir = 1;
    float flightSpeed = 1;
    float rocketTime = 0;
    std::vector<Feather> feathers;
    double lastTime = 0;
    int ticksRun = 0;  // core ticks since start (tests and benchmarks)

    void reset(bool wantScene);
    void update(double now, double dt, bool frozen);
    void draw(double now);
    bool click(float x, float y);
    void kick(float amount);
    void shutdown();

    // The chick's canvas position at `time` during a flight.
    void chickAt(double time, float& x, float& y) const;
    // A draw in lo..hi from the shared generator.
    static float rnd(float lo, float hi);
    static void reseedForTests();

private:
    void drawSphere(float cx, float cy, float r, float a);
    bool chickShown() const;
};

Background& background();

}  // namespace oui
