// Time to present one frame under the software GL driver (llvmpipe): render
// scales 1, 2 and 4 with 4x multisampling, for each border mode, in a 1000 x 640
// window (20-pixel margins, so the borders are drawn).
#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>
#include <benchmark/benchmark.h>

#include "platform/platform.h"
#include "support/config.h"

namespace {

const char* const kBorders[] = {"black", "stars", "blur"};

void BM_Present(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const char* borders = kBorders[state.range(1)];
#ifndef _WIN32
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
#endif
    SDL_SetHint(SDL_HINT_AUDIO_DRIVER, "dummy");
    ov::Config cfg;
    cfg.display.custom_width = 1000;
    cfg.display.custom_height = 640;
    cfg.display.render_scale = scale;
    cfg.display.msaa = 4;
    cfg.display.borders = borders;
    cfg.display.vsync = false;
    if (!plat::init(cfg)) {
        state.SkipWithError("plat::init failed");
        plat::shutdown();
        return;
    }
    auto frame = [] {
        plat::bindGameFramebuffer();
        glClearColor(0.1f, 0.2f, 0.3f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        plat::present();
        SDL_GL_SwapWindow(plat::window());
        glFinish();
    };
    for (int i = 0; i < 5; ++i) frame();  // let the driver compile its shaders
    for (auto _ : state) frame();
    state.SetLabel(std::string(borders) + ", msaa " + std::to_string(plat::msaaSamples()));
    plat::shutdown();
}

BENCHMARK(BM_Present)
    ->ArgsProduct({{1, 2, 4}, {0, 1, 2}})
    ->ArgNames({"scale", "border"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
