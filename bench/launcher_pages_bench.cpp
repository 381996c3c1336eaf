// Frame time of each of the launcher's eight tabs at 960 x 640 in a real window (the header,
// the tab bar and panel, the page and the footer, presented), median and 99th percentile,
// next to the idle home tab; and the longest UI stall of each saves action (back up, restore,
// export, the touchHLE and iPhone-backup searches), which run on the UI thread. Needs a
// display (xvfb-run) for the tabs.
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "App.h"
#include "pages/save_flows.h"
#include "saves/save_store.h"
#include "saves/save_words.h"
#include "support/fileio.h"
#include "support/paths.h"
#include "testkit.h"
#include "ui/Input.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_LauncherTabFrame(benchmark::State& state) {
    const int tab = int(state.range(0));
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) {
        state.SkipWithError("no video");
        return;
    }
    static ovtest::TempDir data;
    static std::string dir;
    dir = data.path();
    ov::paths_seam::resetForTests();
    ov::paths_seam::setPrefPathQuery([] { return ov::paths_seam::Answer{true, dir}; });
    oui::gfx() = oui::Gfx{};
    if (!oui::gfx().init("pages bench", 960, 640, false)) {
        state.SkipWithError("no window");
        SDL_Quit();
        return;
    }
    oui::theme() = oui::Theme{};
    oui::theme().load(ovtest::fixtureDir() + "game_standin/plausible/orvanta.app/", ovtest::sourceDir() + "res/fonts/");
    oui::theme().fallback = !oui::theme().real;
    oui::ui() = oui::UI{};
    oui::input() = oui::Input{};
    std::vector<double> samples;
    {
        ol::App app;
        app.cfg->enhancements.photosensitivity_notice_shown = true;
        app.mode = 1;
        app.tab = tab;
        app.assetsComplete = true;
        app.monitors = {"display 1"};
        app.windowScales = {1, 2};
        app.fullscreenModes = {"desktop"};
        double now = 0;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            oui::input().beginFrame();
            SDL_Event e;
            while (SDL_PollEvent(&e)) oui::input().handle(e);
            oui::input().endFrame(now);
            app.now = now;
            oui::gfx().begin();
            oui::ui().beginFrame(now);
            app.header();
            app.mainFrame();
            oui::ui().endFrame();
            oui::gfx().present();
            samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            now += 1.0 / 60;
        }
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["p50_ms"] = samples[samples.size() / 2];
        state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    }
    oui::theme() = oui::Theme{};
    oui::gfx().shutdown();
    ov::paths_seam::setPrefPathQuery(nullptr);
    ov::paths_seam::resetForTests();
    SDL_Quit();
}
BENCHMARK(BM_LauncherTabFrame)->DenseRange(0, 7)->Iterations(300)->Unit(benchmark::kMillisecond);


// One saves action timed per iteration against a real save store in a temporary data folder;
// max_ms is the longest stall the user would see.
void BM_SavesAction(benchmark::State& state) {
    const int action = int(state.range(0));
    static ovtest::TempDir data;
    static std::string dir;
    dir = data.path();
    ov::paths_seam::resetForTests();
    ov::paths_seam::setPrefPathQuery([] { return ov::paths_seam::Answer{true, dir}; });
    using namespace ov::save_words;
    std::vector<uint8_t> b(kSize, 0);
    setU32(b, kScore, 120);
    setU32(b, kHiscore, 9000);
    const std::string save = ov::SaveStore::path();
    ov::makeDirs(ov::fromFsPath(ov::fsPath(save).parent_path()));
    ovtest::writeBytes(save, b);
    ol::backUpNow();
    std::vector<double> samples;
    int n = 0;
    for (auto _ : state) {
        // A different save each time, so a backup is really written.
        setU32(b, kScore, uint32_t(++n));
        ovtest::writeBytes(save, b);
        const auto t0 = Clock::now();
        switch (action) {
            case 0: benchmark::DoNotOptimize(ol::backUpNow()); break;
            case 1: benchmark::DoNotOptimize(ol::restoreBackup(ov::SaveStore::backups(), 0, false)); break;
            case 2: benchmark::DoNotOptimize(ol::runExport(ol::ExportKind::Dat, dir + "out.dat")); break;
            case 3: benchmark::DoNotOptimize(ol::runExport(ol::ExportKind::Json, dir + "out.json")); break;
            case 4: benchmark::DoNotOptimize(ol::searchIPhoneBackups()); break;
            default: benchmark::DoNotOptimize(ol::touchHleSaveBeside(dir + "touchHLE/touchHLE_ov")); break;
        }
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["p50_ms"] = samples[samples.size() / 2];
        state.counters["max_ms"] = samples.back();
    }
    static const char* names[6] = {"backup", "restore", "export_dat", "export_json", "iphone_search", "touchhle_search"};
    state.SetLabel(names[action]);
    ov::paths_seam::setPrefPathQuery(nullptr);
    ov::paths_seam::resetForTests();
}
BENCHMARK(BM_SavesAction)->DenseRange(0, 5)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
