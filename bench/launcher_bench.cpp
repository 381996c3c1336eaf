// Launcher figures: start to first frame, frame times of a widget-heavy frame at two sizes,
// the theme built from the stand-in copy and the glyph textures it uses, each next to a bare
// SDL3 + OpenGL clear-and-present loop measured in the same run. Needs a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "Gallery.h"
#include "support/fileio.h"
#include "support/process.h"
#include "testkit.h"
#include "ui/Input.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Takes the samples by value so sorting leaves the caller's vector alone. The median is element
// size/2 and the 99th percentile is element size*99/100, capped at the last index. With 300
// samples that is index 150 and index 297; with one sample all three counters read the same value.
// An empty vector sets no counters.
void percentiles(benchmark::State& state, std::vector<double> samples) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    state.counters["p50_ms"] = samples[samples.size() / 2];
    state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    state.counters["max_ms"] = samples.back();
}

// SDL3's SDL_Init returns true on success, so this reads as "video is available".
bool videoUp() { return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

// The game theme's folder: the playable stand-in copy.
std::string standInAssets() {
    namespace fs = std::filesystem;
    // Cached for the whole process: the files are copied on the first call, and every later call
    // returns the same path without copying again.
    static std::string dir;
    if (!dir.empty()) return dir;
    dir = (fs::temp_directory_path() / "ov_launcher_bench_assets/").string();
    fs::create_directories(dir);
    const fs::path app = ov::fsPath(ovtest::fixtureDir() + "game_standin/plausible/orvanta.app");
    // Copy errors go into `ec` and are ignored. A missing source folder leaves an empty
    // destination folder, not a failure, and only regular files are copied, not subfolders.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(app, ec))
        if (e.is_regular_file()) fs::copy_file(e.path(), fs::path(dir) / e.path().filename(),
                                               fs::copy_options::overwrite_existing, ec);
    return dir;
}

// ---------------------------------------------------------------- bare SDL3 + OpenGL

// SDL's start (video, gamepad, events: what the launcher starts), a window with a GL context
// and one cleared frame, then SDL's end: the floor under the launcher's start-up figure.
void BM_BareStartToFirstFrame(benchmark::State& state) {
    // Each iteration starts and quits SDL in full, so every sample is a cold start. The time is
    // taken before the window, context and SDL are torn down, so teardown is not counted.
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD | SDL_INIT_EVENTS)) return state.SkipWithError("no display");
        SDL_Window* win = SDL_CreateWindow("bare", 960, 640, SDL_WINDOW_OPENGL);
        SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : nullptr;
        if (!ctx) return state.SkipWithError("no GL context");
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(win);
        // Blocks until the GPU has finished the clear and swap, so the sample covers the frame
        // actually being done, not just queued.
        glFinish();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        SDL_GL_DestroyContext(ctx);
        SDL_DestroyWindow(win);
        SDL_Quit();
    }
}
// With manual time only the SetIterationTime values count; five cold starts are enough.
BENCHMARK(BM_BareStartToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareClearPresent(benchmark::State& state) {
    if (!videoUp()) return state.SkipWithError("no display");
    const int w = int(state.range(0)), h = int(state.range(1));
    SDL_Window* win = SDL_CreateWindow("bare", w, h, SDL_WINDOW_OPENGL);
    SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : nullptr;
    if (!ctx) return state.SkipWithError("no GL context");
    // Vsync off, so the loop measures its own work rather than waiting for the display's refresh.
    SDL_GL_SetSwapInterval(0);
    std::vector<double> samples;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        SDL_PumpEvents();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(win);
        glFinish();
        samples.push_back(ms(Clock::now() - t0));
    }
    percentiles(state, samples);
    SDL_GL_DestroyContext(ctx);
    SDL_DestroyWindow(win);
}
// Each Args pair is width and height.
BENCHMARK(BM_BareClearPresent)->Args({960, 640})->Args({1920, 1080})->Iterations(300)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the toolkit

struct ToolkitWindow {
    bool ok = false;
    // Every toolkit singleton is reset to its defaults first, so fonts, input state and caches
    // from an earlier benchmark do not carry into this one. Without the game theme the theme is
    // loaded with an empty assets path, and `fallback` is set whenever the load did not yield a
    // real theme.
    ToolkitWindow(int w, int h, bool gameTheme) {
        if (!videoUp()) return;
        oui::gfx() = oui::Gfx{};
        oui::theme() = oui::Theme{};
        oui::ui() = oui::UI{};
        oui::input() = oui::Input{};
        ok = oui::gfx().init("bench", w, h, false);
        if (!ok) return;
        SDL_GL_SetSwapInterval(0);
        oui::theme().load(gameTheme ? standInAssets() : "", ovtest::sourceDir() + "res/fonts/");
        oui::theme().fallback = !oui::theme().real;
    }
    // The theme is reset even when the window never opened; graphics shutdown happens only after a
    // successful init.
    ~ToolkitWindow() {
        oui::theme() = oui::Theme{};
        if (ok) oui::gfx().shutdown();
    }
};

void BM_WidgetFrame(benchmark::State& state) {
    // Arguments are width, height, game theme (non-zero = on) and whether the gallery's box starts
    // open.
    ToolkitWindow tw(int(state.range(0)), int(state.range(1)), state.range(2) != 0);
    if (!tw.ok) return state.SkipWithError("no OpenGL window");
    ol::GalleryState s;
    s.boxOpen = state.range(3) != 0;
    // Simulated clock stepping 1/60 s per frame, so animations advance by the same amount each
    // frame however fast the frames actually run.
    double now = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        oui::input().beginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) oui::input().handle(e);
        oui::input().endFrame(now);
        oui::gfx().begin();
        oui::ui().beginFrame(now);
        ol::galleryPage(s, now);
        oui::ui().endFrame();
        oui::gfx().present();
        glFinish();
        samples.push_back(ms(Clock::now() - t0));
        now += 1.0 / 60;
    }
    percentiles(state, samples);
    const oui::Theme& t = oui::theme();
    // Read after all frames, so this is the total number of glyphs the two fonts cached over the
    // run.
    state.counters["glyph_textures"] = double(t.josefin.cache.size() + t.poiret.cache.size());
    state.counters["game_theme"] = t.real ? 1 : 0;
}
BENCHMARK(BM_WidgetFrame)
    ->ArgNames({"w", "h", "game", "box"})
    ->Args({960, 640, 0, 0})
    ->Args({1920, 1080, 0, 0})
    ->Args({960, 640, 1, 0})
    ->Args({1920, 1080, 1, 1})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

void BM_ThemeLoadStandIn(benchmark::State& state) {
    ToolkitWindow tw(960, 640, false);
    if (!tw.ok) return state.SkipWithError("no OpenGL window");
    const std::string assets = standInAssets();
    // Reloads into the same theme object each time; glFinish makes the GPU work of the load part
    // of the timing.
    for (auto _ : state) {
        oui::theme().load(assets, ovtest::sourceDir() + "res/fonts/");
        glFinish();
    }
    state.counters["real"] = oui::theme().real ? 1 : 0;
}
BENCHMARK(BM_ThemeLoadStandIn)->Iterations(20)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the program

void BM_LauncherStartToFirstFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    // Each iteration copies the built launcher and its fonts into a fresh folder and runs it with
    // --portable. The poll then expects its logs under that folder's data/logs.
    const fs::path built = ov::fsPath(ovtest::buildDir() + "launcher");
    if (!fs::exists(built / "OrvantaLauncher")) return state.SkipWithError("OrvantaLauncher not built");
    for (auto _ : state) {
        ovtest::TempDir dir;
        const fs::path here = ov::fsPath(dir.path());
        fs::copy_file(built / "OrvantaLauncher", here / "OrvantaLauncher");
        fs::copy(built / "fonts", here / "fonts", fs::copy_options::recursive);
        const std::string exe = dir / "OrvantaLauncher";
        const char* argv[] = {exe.c_str(), "--portable", nullptr};
        SDL_Process* p = ov::spawnProcess(argv);
        if (!p) return state.SkipWithError("cannot start the launcher");
        double firstFrameMs = -1;
        // Polls every 20 ms for up to 60 s, rereading every log file each time. The offset 28 is
        // the length of "launcher: first frame after ", so atof parses the number that follows it.
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (firstFrameMs < 0 && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(here / "data" / "logs", ec)) {
                std::vector<uint8_t> b;
                ov::readFile(ov::fromFsPath(e.path()), b);
                const std::string s(b.begin(), b.end());
                const size_t at = s.find("launcher: first frame after ");
                if (at != std::string::npos) firstFrameMs = std::atof(s.c_str() + at + 28);
            }
        }
        // The process is stopped and waited for before its handle is destroyed, on success and on
        // timeout alike.
        SDL_KillProcess(p, false);
        SDL_WaitProcess(p, true, nullptr);
        SDL_DestroyProcess(p);
        if (firstFrameMs < 0) return state.SkipWithError("no first frame logged");
        // The iteration's time is the launcher's own logged figure, so the 20 ms polling step does
        // not show in the result.
        state.SetIterationTime(firstFrameMs / 1000.0);
    }
}
BENCHMARK(BM_LauncherStartToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
