// The game program under the software GL driver, each figure next to a bare
// SDL3 + OpenGL program that only clears and presents, in the same run:
// start to first presented frame, frame time during play at render scales 1
// and 4, CPU use while idle on the title, and input-to-present latency on the
// host's virtual clock.
#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "game/app/host.h"
#include "game/app/host_state.h"
#include "game/app/orvanta_game.h"
#include "import/import.h"
#include "ios/ns_timer.h"
#include "platform/platform.h"
#include "support/config.h"
#include "support/fileio.h"
#include "support/log.h"
#include "support/paths.h"
#include "testkit.h"

namespace {

using Clock = std::chrono::steady_clock;
// Wall seconds since t on the steady clock, which does not jump with changes to the system time.
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Processor time used by the whole process so far, from std::clock, in seconds.
double cpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Takes effect only before SDL_Init: offscreen video outside Windows, dummy audio everywhere.
void headless() {
#ifndef _WIN32
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
#endif
    SDL_SetHint(SDL_HINT_AUDIO_DRIVER, "dummy");
}

// [SECTION] The bare program

struct Bare {
    SDL_Window* win = nullptr;
    SDL_GLContext gl = nullptr;
    // Asks for a GL 2.1 context like ov_bare_gl, but with swap interval 0 so the swap does not
    // wait for vertical sync; false when SDL, the window or the context could not be made.
    bool open(int w, int h) {
        headless();
        if (!SDL_Init(SDL_INIT_VIDEO)) return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        win = SDL_CreateWindow("bare", w, h, SDL_WINDOW_OPENGL);
        gl = win ? SDL_GL_CreateContext(win) : nullptr;
        if (gl) SDL_GL_SetSwapInterval(0);
        return gl != nullptr;
    }
    void frame() {
        glClearColor(0.1f, 0.2f, 0.3f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(win);
        // After glFinish the frame is done when frame() returns, so timings include the GL work.
        glFinish();
    }
    // Frees whatever open() made, context before window, and quits SDL even when open() failed
    // partway.
    ~Bare() {
        if (gl) SDL_GL_DestroyContext(gl);
        if (win) SDL_DestroyWindow(win);
        SDL_Quit();
    }
};

void BM_Bare_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        // Timing starts before SDL_Init and stops after the first finished frame; b is destroyed
        // after SetIterationTime, so teardown stays out of the figure.
        const auto t = Clock::now();
        Bare b;
        if (!b.open(960, 640)) {
            state.SkipWithError("no GL");
            return;
        }
        b.frame();
        state.SetIterationTime(secondsSince(t));
    }
}
BENCHMARK(BM_Bare_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Bare_Frame(benchmark::State& state) {
    const int s = static_cast<int>(state.range(0));
    Bare b;
    // The window has the game's portrait size at this scale: scale 4 gives 1280 x 1920. Five
    // untimed frames follow.
    if (!b.open(320 * s, 480 * s)) {
        state.SkipWithError("no GL");
        return;
    }
    for (int i = 0; i < 5; ++i) b.frame();
    for (auto _ : state) b.frame();
}
BENCHMARK(BM_Bare_Frame)->Arg(1)->Arg(4)->ArgName("scale")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Bare_IdleCpu(benchmark::State& state) {
    Bare b;
    if (!b.open(960, 640)) {
        state.SkipWithError("no GL");
        return;
    }
    for (auto _ : state) {
        // Two seconds of presenting at a 30 Hz pace: next is an absolute deadline stepped by 1/30
        // from the start, so a slow frame shortens the following sleep instead of shifting the
        // schedule.
        const double c0 = cpuSeconds(), w0 = plat::nowSeconds();
        double next = w0;
        while (plat::nowSeconds() - w0 < 2.0) {
            b.frame();
            next += 1.0 / 30;
            plat::sleepUntil(next);
        }
        // CPU as a share of elapsed time: 0.1 CPU seconds over 2 seconds gives 5.
        state.counters["cpu_percent"] = 100.0 * (cpuSeconds() - c0) / (plat::nowSeconds() - w0);
    }
}
BENCHMARK(BM_Bare_IdleCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

// [SECTION] The game program

// A data folder with the playable stand-in imported, and the host's seams.
class GameEnv {
public:
    explicit GameEnv(const ov::Config& cfg) {
        // Static because the lambda given to setPrefPathQuery captures nothing and reads the
        // string from static storage; the path so stays valid after the constructor returns, and
        // each GameEnv overwrites it.
        static std::string data;
        data = tmp_ / "data/";
        ov::makeDirs(data);
        ov::paths_seam::setPrefPathQuery([] { return ov::paths_seam::Answer{true, data}; });
        ov::paths_seam::resetForTests();
        ov::log_detail::resetForTests();
        ios::detail::resetRunLoopForTests();
        config_ = data + "config.json";
        cfg.save(config_);
        // ok() reports only whether this import of the golden fixture into data/assets succeeded.
        ok_ = ov::importDump(ovtest::fixtureDir() + "game_standin/golden/orvanta.app", data + "assets").ok;
        headless();
        // The real seams with errorBox and openUrl set to null; each benchmark replaces more of
        // them before run().
        seams = host::realSeams();
        seams.errorBox = nullptr;
        seams.openUrl = nullptr;
    }
    // Undoes the constructor's set-up, leaving the pref-path query unset for whatever runs next.
    ~GameEnv() {
        ov::log_detail::resetForTests();
        ov::paths_seam::setPrefPathQuery(nullptr);
        ov::paths_seam::resetForTests();
        ios::detail::resetRunLoopForTests();
    }
    bool ok() const { return ok_; }
    int run() {
        // The arguments the program takes from a command line, with the config the constructor
        // wrote; argc 3 matches the array.
        const char* argv[] = {"orvanta", "--config", config_.c_str()};
        return host::runHost(3, argv, seams);
    }
    host::HostSeams seams;

private:
    ovtest::TempDir tmp_;
    std::string config_;
    bool ok_ = false;
};

// A fixed seed of 4242 and a portrait window sized to the render scale, so scale 2 gives 640 x
// 960.
ov::Config gameConfig(int scale) {
    ov::Config cfg;
    cfg.enhancements.fixed_seed = 4242;
    cfg.display.render_scale = scale;
    cfg.display.custom_width = 320 * scale;
    cfg.display.custom_height = 480 * scale;
    cfg.display.vsync = false;
    return cfg;
}

void BM_Game_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        // Built before t is taken, so the import and the config writing are not timed.
        GameEnv env(gameConfig(2));
        if (!env.ok()) {
            state.SkipWithError("no stand-in copy");
            return;
        }
        Clock::time_point t = Clock::now();
        double first = -1;
        bool quit = false;
        // Once quit is set, pumpEvents returns false without pumping, which ends run().
        env.seams.pumpEvents = [&](std::vector<plat::TouchEvent>& out) { return !quit && plat::pumpEvents(out); };
        env.seams.afterPass = [&](double, host::HostGame*) {
            if (first < 0) first = secondsSince(t);  // the first frame was presented before the loop
            quit = true;
        };
        env.run();
        state.SetIterationTime(first);
    }
}
BENCHMARK(BM_Game_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Frames of play: the host runs on a virtual clock until START was pressed and
// the first meteors fly, then the benchmark times whole frame ticks (calc,
// draw, present, swap).
void BM_Game_PlayFrame(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    GameEnv env(gameConfig(scale));
    if (!env.ok()) {
        state.SkipWithError("no stand-in copy");
        return;
    }
    // A virtual clock: now() reads clock, and sleepUntil jumps it to the deadline instead of
    // sleeping, but always at least 1e-6 forward, so a past deadline still moves time: at 2.0,
    // sleepUntil(1.9) gives 2.000001.
    double clock = 0;
    env.seams.now = [&] { return clock; };
    env.seams.sleepUntil = [&](double t) { clock = t > clock + 1e-6 ? t : clock + 1e-6; };
    bool pressed = false, released = false, measured = false;
    int msaa = 0;
    // One touch at (60, 240): began once the clock passes 1.0, ended once it passes 1.1, each sent
    // in one call only. The run goes on until measured is set.
    env.seams.pumpEvents = [&](std::vector<plat::TouchEvent>& out) {
        if (!pressed && clock > 1.0) {
            out.push_back({plat::kTouchBegan, 0, 60, 240});
            pressed = true;
        } else if (pressed && !released && clock > 1.1) {
            out.push_back({plat::kTouchEnded, 0, 60, 240});
            released = true;
        }
        return !measured;
    };
    env.seams.afterPass = [&](double game, host::HostGame*) {
        // Passes before 5.0 seconds of game time are left to the host; after the measurement,
        // every pass returns at once.
        if (measured || game < 5.0) return;
        msaa = plat::msaaSamples();
        glFinish();
        // The whole benchmark loop runs inside this one pass, with the game state frozen there;
        // each iteration is one host::drawView plus glFinish.
        for (auto _ : state) {
            host::drawView();
            glFinish();
        }
        // The next pumpEvents then returns false and run() ends.
        measured = true;
    };
    env.run();
    // msaa was read inside afterPass, while the platform was still up.
    state.SetLabel("render scale " + std::to_string(scale) + ", msaa " + std::to_string(msaa));
}
BENCHMARK(BM_Game_PlayFrame)->Arg(1)->Arg(4)->ArgName("scale")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Game_IdleCpuOnTitle(benchmark::State& state) {
    for (auto _ : state) {
        GameEnv env(gameConfig(2));
        if (!env.ok()) {
            state.SkipWithError("no stand-in copy");
            return;
        }
        double c0 = 0, w0 = -1, share = 0;
        // Real clock here: the window starts at the first pass past 0.5 seconds of game time and
        // records CPU and wall time once.
        env.seams.afterPass = [&](double game, host::HostGame*) {
            if (w0 < 0 && game > 0.5) {
                c0 = cpuSeconds();
                w0 = plat::nowSeconds();
            }
        };
        // A copy of the real pump; the replacement calls this copy, where calling
        // env.seams.pumpEvents would call itself.
        const auto pump = env.seams.pumpEvents;
        env.seams.pumpEvents = [&](std::vector<plat::TouchEvent>& out) {
            // Two seconds after the start the share is computed and false ends run(); until then
            // the real pump runs.
            if (w0 >= 0 && plat::nowSeconds() - w0 >= 2.0) {
                share = 100.0 * (cpuSeconds() - c0) / (plat::nowSeconds() - w0);
                return false;
            }
            return pump(out);
        };
        env.run();
        state.counters["cpu_percent"] = share;
    }
}
BENCHMARK(BM_Game_IdleCpuOnTitle)->Iterations(1)->Unit(benchmark::kMillisecond);

// A tap delivered in a pass reaches the screen with the next frame tick: the
// virtual (host clock) time from the pass that delivers it to the pass whose
// frame tick presents it.
class LatencyProbe : public host::HostGame {
public:
    // clock points at the benchmark's virtual clock and is only read; g_ owns the game, and most
    // members forward to it.
    explicit LatencyProbe(std::unique_ptr<host::HostGame> g, const double* clock) : g_(std::move(g)), clock_(clock) {}
    void launch() override { g_->launch(); }
    void pause() override { g_->pause(); }
    void resume() override { g_->resume(); }
    int isPaused() override { return g_->isPaused(); }
    void setView() override { g_->setView(); }
    void calc() override { g_->calc(); }
    void draw() override { g_->draw(); }
    void setDrawDone() override {
        g_->setDrawDone();  // called right after the present
        // A waiting tap is closed by the next setDrawDone: a tap at 1.000 closed at 1.033 adds
        // 0.033 to total and one to count.
        if (pending >= 0) {
            total += *clock_ - pending;
            pending = -1;
            ++count;
        }
    }
    int screenRotation() override { return g_->screenRotation(); }
    void setAcceleration(float x, float y, float z) override { g_->setAcceleration(x, y, z); }
    bool save() override { return true; }
    std::string savePath() override { return g_->savePath(); }
    bool startButton(float& x, float& y) override { return g_->startButton(x, y); }
    host::CoreCounters counters() override { return g_->counters(); }
    void touchesBegan(NSSet* t, UIEvent* e) override {
        // Only began touches start a wait; a second began before a present overwrites pending, so
        // only the later tap is counted.
        pending = *clock_;
        g_->touchesBegan(t, e);
    }
    void touchesMoved(NSSet* t, UIEvent* e) override { g_->touchesMoved(t, e); }
    void touchesEnded(NSSet* t, UIEvent* e) override { g_->touchesEnded(t, e); }
    void touchesCancelled(NSSet* t, UIEvent* e) override { g_->touchesCancelled(t, e); }
    // pending is -1 while no tap waits; total sums the waits in seconds over count taps.
    double pending = -1, total = 0;
    int count = 0;

private:
    std::unique_ptr<host::HostGame> g_;
    const double* clock_;
};

void BM_Game_InputToPresentVirtual(benchmark::State& state) {
    for (auto _ : state) {
        GameEnv env(gameConfig(1));
        if (!env.ok()) {
            state.SkipWithError("no stand-in copy");
            return;
        }
        double clock = 0;
        LatencyProbe* probe = nullptr;
        env.seams.now = [&] { return clock; };
        env.seams.sleepUntil = [&](double t) { clock = t > clock + 1e-6 ? t : clock + 1e-6; };
        // The real game is wrapped in the probe, and a plain pointer is kept to read its figures
        // after run().
        env.seams.makeGame = [&] {
            auto p = std::make_unique<LatencyProbe>(host::makeOrvantaGame(), &clock);
            probe = p.get();
            return std::unique_ptr<host::HostGame>(std::move(p));
        };
        // A tap every 0.137 s of virtual time (out of step with the frames).
        double nextTap = 1.0;
        bool down = false;
        // At most one event per pass: began at 1.0, ended at 1.137, began at 1.274 and so on, so
        // one timed tap every 0.274 s; the run ends once the clock reaches 10.
        env.seams.pumpEvents = [&](std::vector<plat::TouchEvent>& out) {
            if (clock >= nextTap) {
                out.push_back({down ? plat::kTouchEnded : plat::kTouchBegan, 0, 160, 100});
                down = !down;
                nextTap += 0.137;
            }
            return clock < 10.0;
        };
        env.run();
        // Mean wait in milliseconds, 0 when no tap was measured: 0.5 s over 15 taps gives about
        // 33.3.
        state.counters["latency_ms"] = probe && probe->count ? 1000.0 * probe->total / probe->count : 0;
        state.counters["taps"] = probe ? probe->count : 0;
    }
    // The bare program presents in the same pass as its input: zero frames of wait.
    state.counters["bare_latency_ms"] = 0;
}
BENCHMARK(BM_Game_InputToPresentVirtual)->Iterations(1)->Unit(benchmark::kMillisecond);

#ifndef _WIN32
// [SECTION] The programs from exec

// Starts `argv` with `env`, reads its stderr until a line holds `marker` and ends
// it; the seconds from the exec to that line, or -1 (no such line within 60 s).
double execToMarker(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                    const std::string& marker) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stderr goes to the pipe and its stdout to /dev/null, and the child does not keep
    // the read end.
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> a, e;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    for (const auto& s : env) e.push_back(const_cast<char*>(s.c_str()));
    e.push_back(nullptr);
    // The clock starts before the spawn, so exec and loading are counted.
    const auto t0 = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, a[0], &actions, nullptr, a.data(), e.data());
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, read returns 0 and ends the loop once the child closes
    // its stderr.
    close(out[1]);
    double seconds = -1;
    if (rc == 0) {
        std::string seen;
        char buf[4096];
        while (seconds < 0 && secondsSince(t0) < 60) {
            // Polling for 100 ms at a time keeps the 60 s limit checked while the child writes
            // nothing.
            pollfd p{out[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            seen.append(buf, static_cast<size_t>(n));
            // Searched in all text seen so far, so a marker split across two reads is still found.
            if (seen.find(marker) != std::string::npos) seconds = secondsSince(t0);
        }
        // Both programs wait to be ended, so each is killed after the marker or the time limit and
        // then reaped.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(out[0]);
    return seconds;
}

// The parent's environment without XDG_DATA_HOME and SDL_AUDIO_DRIVER, which are set anew below so
// each appears once; the data home is the temporary folder.
std::vector<std::string> childEnvironment(const std::string& dataHome) {
    std::vector<std::string> env;
    for (char** v = environ; *v; ++v) {
        const std::string s = *v;
        if (s.rfind("XDG_DATA_HOME=", 0) == 0 || s.rfind("SDL_AUDIO_DRIVER=", 0) == 0) continue;
        env.push_back(s);
    }
    env.push_back("XDG_DATA_HOME=" + dataHome);
    env.push_back("SDL_AUDIO_DRIVER=dummy");
    env.push_back("ORVANTA_NO_MESSAGE_BOX=1");
    return env;
}

// The game program and the bare program from exec to their first presented frame,
// alternately, in the same environment (under xvfb-run: the X server's window and
// Mesa's GL). The game has its files imported and the default settings (960 x 640
// landscape, render scale 2, multisampling 4). Counters: each program's median,
// the game's time over the bare program's, and the ratio.
void BM_Programs_ExecToFirstFrame(benchmark::State& state) {
    const std::string game = ovtest::programDir() + "orvanta";
    const std::string bare = ovtest::buildDir() + "bench/ov_bare_gl";
    // Without either binary the benchmark is skipped.
    if (!ov::fileExists(game) || !ov::fileExists(bare)) return state.SkipWithError("orvanta or ov_bare_gl not built");
    ovtest::TempDir tmp;
    const std::string data = tmp / "xdg/";
    const std::string assets = tmp / "assets";
    if (!ov::importDump(ovtest::fixtureDir() + "game_standin/golden/orvanta.app", assets).ok)
        return state.SkipWithError("no stand-in copy");
    // Only the assets folder and vsync differ from the defaults.
    ov::Config cfg;
    cfg.game.assets_dir = assets;
    cfg.display.vsync = false;
    const std::string config = tmp / "config.json";
    cfg.save(config);
    const auto env = childEnvironment(data);
    std::vector<double> games, bares;
    // Each iteration runs the bare program then the game, so both meet the same machine state; the
    // iteration's time is the game's.
    for (auto _ : state) {
        const double b = execToMarker({bare}, env, "bare: first frame");
        const double g = execToMarker({game, "--config", config}, env, "host: first frame after");
        if (b < 0 || g < 0) return state.SkipWithError("a program showed no first frame");
        bares.push_back(b);
        games.push_back(g);
        state.SetIterationTime(g);
    }
    // Sorts a copy and takes the upper middle, index 4 of 9 times; 0 when empty.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double bm = median(bares), gm = median(games);
    state.counters["bare_ms"] = bm * 1000;
    state.counters["game_ms"] = gm * 1000;
    state.counters["over_ms"] = (gm - bm) * 1000;
    // ratio stays 0 when the bare median is 0, rather than dividing by zero.
    state.counters["ratio"] = bm > 0 ? gm / bm : 0;
}
BENCHMARK(BM_Programs_ExecToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
#endif

}  // namespace
