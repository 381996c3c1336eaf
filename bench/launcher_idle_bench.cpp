// The launcher idle on its home tab (its own frame loop, the game theme built from the
// stand-in copy) against a bare SDL3 + OpenGL loop that clears and presents 960 x 640 paced at
// 60 Hz, taken in turns in the same run: the process's CPU time (every thread, the GL
// driver's included) and the 99th percentile of the time between presented frames, each as
// the launcher's over the bare loop's (goal: at most 3 and 1.5). Needs a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "App.h"
#include "support/paths.h"
#include "testkit.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSeconds = 4;  // measured per turn, after a second of warming up
constexpr int kTurns = 2;

// CPU seconds of the whole process so far (0 where getrusage is missing).
double cpuSeconds() {
#ifndef _WIN32
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
#else
    return 0;
#endif
}

// One turn's figures: CPU seconds, wall seconds and the gaps between presented frames.
struct Turn {
    double cpu = 0, wall = 0;
    std::vector<double> gapsMs;
};

// Records a frame presented at `t`; false once the turn is over.
class TurnClock {
public:
    explicit TurnClock(Turn& turn) : turn_(turn), start_(Clock::now()) {}
    bool frame() {
        const Clock::time_point t = Clock::now();
        const double age = std::chrono::duration<double>(t - start_).count();
        if (age >= 1 && !measuring_) {
            measuring_ = true;
            from_ = t;
            cpuFrom_ = cpuSeconds();
        } else if (measuring_) {
            turn_.gapsMs.push_back(std::chrono::duration<double, std::milli>(t - last_).count());
        }
        last_ = t;
        if (measuring_ && std::chrono::duration<double>(t - from_).count() >= kSeconds) {
            turn_.wall = std::chrono::duration<double>(t - from_).count();
            turn_.cpu = cpuSeconds() - cpuFrom_;
            return false;
        }
        return true;
    }

private:
    Turn& turn_;
    Clock::time_point start_, from_, last_;
    double cpuFrom_ = 0;
    bool measuring_ = false;
};

bool bareTurn(Turn& turn) {
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) return false;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* win = SDL_CreateWindow("bare", 960, 640, SDL_WINDOW_OPENGL);
    SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : nullptr;
    if (!ctx) {
        if (win) SDL_DestroyWindow(win);
        SDL_Quit();
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    TurnClock clock(turn);
    const double period = 1.0 / 60;
    double next = double(SDL_GetTicksNS()) / 1e9;
    do {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(win);
        next += period;
        const double now = double(SDL_GetTicksNS()) / 1e9;
        if (now < next)
            SDL_DelayPrecise(Uint64((next - now) * 1e9));
        else
            next = now;
    } while (clock.frame());
    SDL_GL_DestroyContext(ctx);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return true;
}

std::string gDataDir;

bool launcherTurn(Turn& turn) {
    ovtest::TempDir data;
    gDataDir = data.path();
    ov::paths_seam::resetForTests();
    ov::paths_seam::setPrefPathQuery([] { return ov::paths_seam::Answer{true, gDataDir}; });
    ov::Config::get() = ov::Config{};
    ov::Config& cfg = ov::Config::get();
    cfg.game.assets_dir = ovtest::fixtureDir() + "game_standin/plausible/orvanta.app/";
    cfg.enhancements.photosensitivity_notice_shown = true;
    cfg.launcher.window_w = 960;
    cfg.launcher.window_h = 640;
    bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD | SDL_INIT_EVENTS);
    if (ok) {
        ol::App app;
        TurnClock clock(turn);
        bool home = true;
        app.afterFrame = [&](ol::App& a) {
            home = home && a.mode == 1 && a.tab == 0;
            if (!home || !clock.frame()) a.quit = true;
        };
        ok = app.run(ol::Options{}) == 0 && home;
        SDL_Quit();
    }
    ov::paths_seam::setPrefPathQuery(nullptr);
    ov::paths_seam::resetForTests();
    return ok;
}

double p99(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

void BM_LauncherIdleVsBareLoop(benchmark::State& state) {
    SDL_SetLogPriorities(SDL_LOG_PRIORITY_WARN);
    for (auto _ : state) {
        Turn bare, launcher;
        for (int i = 0; i < kTurns; ++i) {
            Turn b, l;
            if (!bareTurn(b)) return state.SkipWithError("no display");
            if (!launcherTurn(l)) return state.SkipWithError("the launcher did not idle on its home tab");
            for (Turn* t : {&bare, &launcher}) {
                const Turn& add = t == &bare ? b : l;
                t->cpu += add.cpu;
                t->wall += add.wall;
                t->gapsMs.insert(t->gapsMs.end(), add.gapsMs.begin(), add.gapsMs.end());
            }
        }
        state.counters["bare_cores"] = bare.cpu / bare.wall;
        state.counters["launcher_cores"] = launcher.cpu / launcher.wall;
        state.counters["bare_fps"] = double(bare.gapsMs.size()) / bare.wall;
        state.counters["launcher_fps"] = double(launcher.gapsMs.size()) / launcher.wall;
        state.counters["bare_p99_ms"] = p99(bare.gapsMs);
        state.counters["launcher_p99_ms"] = p99(launcher.gapsMs);
        state.counters["cpu_ratio"] = (launcher.cpu / launcher.wall) / (bare.cpu / bare.wall);
        state.counters["p99_ratio"] = p99(launcher.gapsMs) / p99(bare.gapsMs);
    }
}
BENCHMARK(BM_LauncherIdleVsBareLoop)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
