// The worst inputs the readers know of: a copy whose every file name points at
// one deflate stream, and Info.plists that describe millions of values. Each
// run is timed, and its peak memory measured in a fresh process doing the same
// work once (bench_memory.h).
#include <benchmark/benchmark.h>

#include <SDL3/SDL_log.h>

#include <string>

#include "bench_memory.h"
#include "import/dump_check.h"
#include "import/import.h"
#include "ios/game_file_check.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

std::string hostile(const std::string& name) { return ovtest::fixtureDir() + "hostile/" + name; }

bool ready(benchmark::State& state, const std::string& path) {
    SDL_SetLogPriorities(SDL_LOG_PRIORITY_WARN);
    if (ov::fileExists(path)) return true;
    state.SkipWithError("the hostile fixtures were not generated");
    return false;
}

void BM_HostileCheck(benchmark::State& state, const char* file) {
    const std::string path = hostile(file);
    if (!ready(state, path)) return;
    for (auto _ : state) {
        const ov::DumpCheck c = ov::verifyDump(path);
        benchmark::DoNotOptimize(c.status);
    }
    const ovbench::ChildPeak child = ovbench::childPeak({"check", path});
    if (!child.ran) return state.SkipWithError("the peak-memory run failed");
    state.counters["peak_MiB"] = child.peakMiB;
    state.counters["start_MiB"] = child.baseMiB;
}
BENCHMARK_CAPTURE(BM_HostileCheck, shared_stream, "shared-stream.ipa")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_HostileCheck, wide_plist_3m, "wide-plist.ipa")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_HostileCheck, wide_plist_8m, "wide-plist-8m.ipa")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_HostileCheck, long_xml_plist, "long-xml-plist.ipa")->Unit(benchmark::kMillisecond)->UseRealTime();

// The check as the launcher runs it, each picture decoded by the game's own
// loader: pictures of the largest accepted size decode one at a time.
void BM_HostileContentCheck(benchmark::State& state, const char* file) {
    const std::string path = hostile(file);
    if (!ready(state, path)) return;
    for (auto _ : state) {
        const ov::DumpCheck c = ov::verifyDump(path, ios::checkGameFile);
        if (c.status != ov::DumpStatus::UnknownVersion) state.SkipWithError(c.message.c_str());
    }
    const ovbench::ChildPeak child = ovbench::childPeak({"check-unknown", path});
    if (!child.ran || !child.ok) return state.SkipWithError("the peak-memory run failed");
    state.counters["peak_MiB"] = child.peakMiB;
    state.counters["start_MiB"] = child.baseMiB;
}
BENCHMARK_CAPTURE(BM_HostileContentCheck, picture_bombs, "picture-bombs.ipa")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_HostileImport(benchmark::State& state, const char* file) {
    const std::string path = hostile(file);
    if (!ready(state, path)) return;
    ovtest::TempDir tmp;
    for (auto _ : state) {
        const ov::ImportReport checked = ov::importDumpChecked(path, tmp / "checked", true, nullptr, nullptr);
        const ov::ImportReport plain = ov::importDump(path, tmp / "plain");
        benchmark::DoNotOptimize(checked.ok);
        benchmark::DoNotOptimize(plain.ok);
    }
    const ovbench::ChildPeak checked = ovbench::childPeak({"import", path, tmp / "peak-checked"});
    const ovbench::ChildPeak plain = ovbench::childPeak({"import-plain", path, tmp / "peak-plain"});
    if (!checked.ran || !plain.ran) return state.SkipWithError("the peak-memory run failed");
    state.counters["peak_MiB"] = std::max(checked.peakMiB, plain.peakMiB);
    state.counters["start_MiB"] = std::max(checked.baseMiB, plain.baseMiB);
}
BENCHMARK_CAPTURE(BM_HostileImport, shared_stream, "shared-stream.ipa")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_HostileImport, wide_plist_3m, "wide-plist.ipa")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
