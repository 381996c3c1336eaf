// The game objects' cost: logic ticks of a full scene (the core, eight meteors
// in flight, the chick) without drawing, and one drawn frame of that scene at
// render scales 1 and 4 through the platform's target and presentation; both
// count heap allocations per tick or frame. Run next to the platform's bare
// frame: --benchmark_filter='BM_Game|BM_Present/scale:(1|4)/border:0'.
#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <cmath>

#include "game/core.h"
#include "game/hiyoko.h"
#include "game/meteos.h"
#include "heap_count.h"
#include "ios/apple_random.h"
#include "ios/data_window.h"
#include "ios/foundation.h"
#include "ios/ns_timer.h"
#include "platform/gles/enhancements.h"
#include "platform/platform.h"
#include "support/config.h"
#include "testkit.h"

namespace {

// The playable stand-in's tables and pictures, infinite life so the run never ends.
struct Scene {
    // The three objects are created with new and given back through release() in the destructor,
    // chick first and core last, the reverse of their creation.
    CCore* core = nullptr;
    CMeteos* field = nullptr;
    CHiyoko* chick = nullptr;
    // Logic ticks taken so far; step() runs the run loop's timers up to tick / 30 seconds, so
    // thirty ticks are one second of timer time, and the 300 ticks of the constructor reach 10
    // seconds.
    int tick = 0;

    // With pictures, each object's own init() builds it against the core; without, the ripples,
    // meteors and feathers are allocated directly and the core pointers wired by hand, so no GL is
    // needed. Both paths then reset parameters, set the core's axis and rotations and run 300
    // ticks.
    explicit Scene(bool pictures) {
        ios::setAssetsDir(ovtest::fixtureDir() + "game_standin/plausible/orvanta.app/");
        ov::EnhancementsCfg e;
        e.infinite_life = true;
        setEnhancements(e);
        // Resetting the run loop and seeding the generator with 1 starts every Scene from the same
        // timers and the same random sequence, so runs compare.
        ios::detail::resetRunLoopForTests();
        apple_srandom(1);
        core = new CCore();
        field = new CMeteos();
        chick = new CHiyoko();
        if (pictures) {
            core->init();
            field->init(core);
            chick->init(core);
        } else {
            for (auto& r : core->ripples) r = (new CRipple())->init();
            field->core = core;
            for (auto& m : field->meteo) m = (new CMeteoOne())->init(core);
            chick->core = core;
            for (auto& f : chick->feathers) f = new CFeather();
        }
        core->initParam();
        field->initParam();
        chick->initParam();
        core->setAxis({0.3f, 1, 0.2f});
        core->setRot(0, 4, 1);
        core->setRot(1, 6, 1);
        for (int i = 0; i < 300; ++i) step();  // the field fills up
    }
    ~Scene() {
        chick->release();
        field->release();
        core->release();
        // Restores the default enhancements so infinite life does not carry into later benchmarks.
        setEnhancements(ov::EnhancementsCfg{});
    }
    // One logic tick; a launch whenever a meteor is idle, so all eight stay busy.
    void step() {
        ++tick;
        ios::runTimersUntil(tick / 30.0);
        field->launch = 1;
        if (chick->state != 2) chick->setLaunch();
        core->calc();
        field->calc();
        chick->calc();
    }
    int busy() const {
        int n = 0;
        // Each comparison adds 0 or 1, so the result runs from 0 to the number of meteors in the
        // field.
        for (auto* m : field->meteo) n += m->stat() != CMeteoOne::kIdle;
        return n;
    }
};

void BM_GameLogicTick(benchmark::State& state) {
    Scene scene(false);
    long ticks = 0;
    // Read after the Scene is built, so the setup and its 300 ticks are left out of the count.
    const long before = ovbench::heapAllocations();
    for (auto _ : state) {
        scene.step();
        ++ticks;
    }
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(ovbench::heapAllocations() - before) / static_cast<double>(ticks));
    state.counters["meteors_busy"] = scene.busy();
    state.SetItemsProcessed(ticks);
}
BENCHMARK(BM_GameLogicTick)->Unit(benchmark::kMicrosecond);

void camera() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Half height of the near plane at distance 1 for a 50 degree vertical view, tan 25° ≈ 0.466;
    // the half width follows a 320 by 480 aspect, ≈ 0.311.
    const float h = std::tan(25.0f * 3.14159265f / 180), w = h * 320 / 480;
    glFrustum(-w, w, -h, h, 1, 100);
    glMatrixMode(GL_MODELVIEW);
    const float eye[3] = {0, 0, 8}, up[3] = {0, 1, 0}, target[3] = {0, 0, 0};
    float m[16];
    MTXLookAt(m, eye, up, target);
    glLoadMatrixf(m);
    // With w = 0 the light is directional, along +z; it is set after the modelview is loaded
    // because GL transforms a light position by the modelview current at the call.
    const float light[4] = {0, 0, 10, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The hints are set before plat::init so SDL takes the offscreen video and dummy audio drivers;
// vsync is off so the swap does not wait on the display.
void BM_GameFrame(benchmark::State& state) {
#ifndef _WIN32
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
#endif
    SDL_SetHint(SDL_HINT_AUDIO_DRIVER, "dummy");
    ov::Config cfg;
    cfg.display.custom_width = 1000;
    cfg.display.custom_height = 640;
    cfg.display.render_scale = static_cast<int>(state.range(0));
    cfg.display.msaa = 4;
    cfg.display.borders = "black";
    cfg.display.vsync = false;
    if (!plat::init(cfg)) {
        state.SkipWithError("plat::init failed");
        plat::shutdown();
        return;
    }
    {
        // Declared in an inner scope, so the Scene's destructor and its release calls run before
        // plat::shutdown.
        Scene scene(true);
        auto frame = [&] {
            scene.step();
            plat::bindGameFramebuffer();
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            camera();
            scene.chick->draw();
            scene.core->draw();
            scene.field->draw();
            scene.core->drawStars(1);
            plat::present();
            SDL_GL_SwapWindow(plat::window());
            // glFinish makes the frame's GL work complete inside the timed iteration instead of
            // spilling into the next.
            glFinish();
        };
        for (int i = 0; i < 5; ++i) frame();
        long frames = 0;
        const long before = ovbench::heapAllocations();
        for (auto _ : state) {
            frame();
            ++frames;
        }
        state.counters["allocs_per_frame"] =
            benchmark::Counter(static_cast<double>(ovbench::heapAllocations() - before) / static_cast<double>(frames));
        // The count the platform reports, rather than the 4 requested.
        state.SetLabel("msaa " + std::to_string(plat::msaaSamples()));
    }
    plat::shutdown();
}
// Real time, so waiting in glFinish and the swap is counted.
BENCHMARK(BM_GameFrame)->Arg(1)->Arg(4)->ArgName("scale")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
