// Launcher shell figures: the UI's frame work (input, game poll, drawing; not the swap) and the
// gaps between presented frames while the search, the check and the import of a large
// stand-in copy run on their threads, in the frame that takes the import's result and while
// the new theme arrives, next to the idle wizard in the same run; and the animated background with the game's core at two window
// sizes. Needs a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "App.h"
#include "ios/data_window.h"
#include "support/fileio.h"
#include "support/paths.h"
#include "testkit.h"
#include "ui/Background.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

void percentiles(benchmark::State& state, std::vector<double> v, const std::string& prefix) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    state.counters[prefix + "p50_ms"] = v[v.size() / 2];
    state.counters[prefix + "p99_ms"] = v[std::min(v.size() - 1, v.size() * 99 / 100)];
    state.counters[prefix + "max_ms"] = v.back();
    state.counters[prefix + "frames"] = double(v.size());
}

std::string gDataDir;

// A large stand-in .ipa (the "--big" copy) with pictures of the game's sizes, so that the
// import builds the game theme and the game's core in the background; written once.
std::string bigCopy() {
    static std::string path;
    if (!path.empty()) return path;
    const fs::path dir = fs::temp_directory_path() / "ov_shell_bench";
    fs::create_directories(dir);
    path = (dir / "orvanta-playable.ipa").string();
    if (!fs::exists(path))
        std::system(("python3 '" + ovtest::sourceDir() + "tools/make_standin_app.py' --big --game plausible --ipa '" + path +
                     "' >/dev/null")
                        .c_str());
    return path;
}

// One phase's frames: the UI's work in each (input, game poll, drawing; not the swap) and the
// time between two presented frames, the largest of each also as a multiple of the display's period.
struct Phase {
    std::vector<double> work, gaps;
    void report(benchmark::State& state, const std::string& name, double periodMs) const {
        percentiles(state, work, name + "_");
        if (!work.empty() && periodMs > 0)
            state.counters[name + "_max_periods"] = *std::max_element(work.begin(), work.end()) / periodMs;
        if (gaps.empty()) return;
        const double worst = *std::max_element(gaps.begin(), gaps.end());
        state.counters[name + "_gap_max_ms"] = worst;
        state.counters[name + "_gap_max_periods"] = worst / periodMs;
    }
};

// The wizard idle for 240 frames while the automatic search runs, then the check of the big
// copy, its import, the frame that takes the import's result and the two seconds after it
// (the new theme arrives and fades in): the frame work and the frame gaps in each phase.
void BM_ShellFramesDuringCheckAndImport(benchmark::State& state) {
    const std::string copy = bigCopy();
    if (!fs::exists(copy)) return state.SkipWithError("no stand-in copy");
    state.counters["copy_MB"] = double(fs::file_size(copy)) / 1e6;
    for (auto _ : state) {
        ovtest::TempDir data;
        gDataDir = data.path();
        ov::paths_seam::resetForTests();
        ov::paths_seam::setPrefPathQuery([] { return ov::paths_seam::Answer{true, gDataDir}; });
        ov::Config::get() = ov::Config{};
        // A real mixer without a sound card: the new theme's title music is loaded and played.
        ov::Config::get().launcher.music = true;
        SDL_SetHint(SDL_HINT_AUDIO_DRIVER, "dummy");
        if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD | SDL_INIT_EVENTS)) return state.SkipWithError("no display");
        const fs::path oldCwd = fs::current_path();
        fs::current_path(ov::fsPath(ovtest::sourceDir()));
        Phase idle, search, checking, importing, result, after;
        double periodMs = 1000.0 / 60;
        {
            ol::App app;
            Clock::time_point frameStart = Clock::now(), lastPresented = frameStart;
            Phase* phase = nullptr;
            double workMs = 0;
            int n = 0, afterResult = -1;
            ol::App::Wiz stepBefore = ol::App::Welcome;
            app.beforePresent = [&](ol::App& a) {
                workMs = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
                phase = nullptr;
                if (stepBefore == ol::App::Importing && a.wizStep != ol::App::Importing) {
                    phase = &result;
                    afterResult = 0;
                } else if (afterResult >= 0) {
                    phase = &after;
                } else if (a.wizStep == ol::App::Find && a.autoSearch.busy()) {
                    phase = &search;
                } else if (a.wizStep == ol::App::Find && n > 10) {
                    phase = &idle;
                } else if (a.wizStep == ol::App::Checking) {
                    phase = &checking;
                } else if (a.wizStep == ol::App::Importing) {
                    phase = &importing;
                }
            };
            app.afterFrame = [&](ol::App& a) {
                const Clock::time_point t = Clock::now();
                if (phase && n > 0) {
                    phase->work.push_back(workMs);
                    phase->gaps.push_back(std::chrono::duration<double, std::milli>(t - lastPresented).count());
                }
                phase = nullptr;
                lastPresented = t;
                ++n;
                stepBefore = a.wizStep;
                if (n == 2) a.enterWizard(ol::App::Find);
                if (n == 250) a.startScan(copy);
                if (a.wizStep == ol::App::Result && importing.work.empty()) a.startImport(true);
                if (afterResult >= 0 && ++afterResult > 120) a.quit = true;
                if (n > 20000) a.quit = true;
                periodMs = a.pacer.period() * 1000;
                frameStart = Clock::now();
            };
            app.run(ol::Options{});
        }
        fs::current_path(oldCwd);
        SDL_Quit();
        state.counters["period_ms"] = periodMs;
        idle.report(state, "idle", periodMs);
        search.report(state, "search", periodMs);
        checking.report(state, "check", periodMs);
        importing.report(state, "import", periodMs);
        result.report(state, "result", periodMs);
        after.report(state, "after", periodMs);
    }
    ov::paths_seam::setPrefPathQuery(nullptr);
    ov::paths_seam::resetForTests();
}
BENCHMARK(BM_ShellFramesDuringCheckAndImport)->Iterations(1)->Unit(benchmark::kMillisecond);

// The background alone (stars, core scene, chick) drawn and finished, at a window size.
void BM_BackgroundWithCoreScene(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) return state.SkipWithError("no display");
    oui::gfx() = oui::Gfx{};
    if (!oui::gfx().init("bench", w, h, false)) return state.SkipWithError("no window");
    const std::string assets = ovtest::fixtureDir() + "game_standin/plausible/orvanta.app/";
    ios::setAssetsDir(assets);
    oui::theme() = oui::Theme{};
    oui::theme().load(assets, ovtest::sourceDir() + "res/fonts/");
    oui::Background& bg = oui::background();
    bg.reset(oui::theme().real && !oui::theme().fallback);
    state.counters["core_scene"] = bg.useScene ? 1 : 0;
    double now = 0;
    std::vector<double> frames;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        now += 1.0 / 60;
        oui::gfx().begin();
        bg.update(now, 1.0 / 60, false);
        bg.draw(now);
        glFinish();
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        oui::gfx().present();
    }
    percentiles(state, frames, "");
    bg.shutdown();
    oui::theme() = oui::Theme{};
    oui::gfx().shutdown();
    SDL_Quit();
}
BENCHMARK(BM_BackgroundWithCoreScene)->Args({960, 640})->Args({1920, 1080})->Iterations(300)->Unit(
    benchmark::kMillisecond);

}  // namespace
