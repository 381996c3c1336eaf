// Save store timings: the checked save write with its backup and disk sync,
// the backup alone, the JSON export and import, on real files, and the import
// of an export swollen with extra members (time and peak memory).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <SDL3/SDL_log.h>

#include "bench_memory.h"
#include "saves/save_json_codec.h"
#include "saves/save_store.h"
#include "saves/save_words.h"
#include "support/paths.h"
#include "testkit.h"

namespace {

namespace sw = ov::save_words;

std::string gData;

// A data folder of the benchmark's own for the life of one benchmark.
struct DataFolder {
    ovtest::TempDir dir;
    DataFolder() {
        // Every write logs a line; thousands of them would only time the terminal.
        SDL_SetLogOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
        gData = dir / "data/";
        ov::paths_seam::resetForTests();
        ov::paths_seam::setPrefPathQuery([] { return ov::paths_seam::Answer{true, gData}; });
    }
    ~DataFolder() {
        ov::paths_seam::setPrefPathQuery(nullptr);
        ov::paths_seam::resetForTests();
    }
};

std::vector<uint8_t> image(int32_t last) {
    std::vector<uint8_t> b(sw::kSize, 0);
    sw::setI32(b, sw::kScore, last);
    for (int i = 0; i < 5; ++i) sw::setI32(b, sw::kHiscore + i, 90000 - 1000 * i);
    sw::setI32(b, sw::kContinue, 1);
    sw::setI32(b, sw::kCoreLevel, 7);
    for (size_t w = sw::kCoreAxis; w < sw::kCoreLife; ++w) sw::setF32(b, w, 0.1f * float(w));
    sw::setF32(b, sw::kCoreLife, 50.0f);
    sw::setF32(b, sw::kCamz, 12.0f);
    return b;
}

// The save replaced through its temporary with a disk sync, without the backup.
void BM_SaveAtomicWriteSynced(benchmark::State& state) {
    DataFolder data;
    const std::string path = ov::SaveStore::path();
    int k = 0;
    for (auto _ : state) {
        if (!ov::atomicWrite(path, image(k++ % 1000), nullptr)) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_SaveAtomicWriteSynced)->Unit(benchmark::kMillisecond);

// SaveStore::write: check, backup of the old save, synced replace, pruning.
void BM_SaveWriteWithBackup(benchmark::State& state) {
    DataFolder data;
    int k = 0;
    for (auto _ : state) {
        if (!ov::SaveStore::write(image(k++ % 1000), nullptr)) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_SaveWriteWithBackup)->Unit(benchmark::kMillisecond);

void BM_Backup(benchmark::State& state) {
    DataFolder data;
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ov::atomicWrite(ov::SaveStore::path(), image(k++ % 1000), nullptr);
        state.ResumeTiming();
        if (ov::SaveStore::backup().empty()) state.SkipWithError("backup failed");
    }
}
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond);

void BM_ExportJsonFile(benchmark::State& state) {
    DataFolder data;
    ov::atomicWrite(ov::SaveStore::path(), image(1), nullptr);
    const std::string out = data.dir / "export.json";
    for (auto _ : state) {
        if (!ov::SaveStore::exportJson(out, nullptr)) state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_ExportJsonFile)->Unit(benchmark::kMillisecond);

void BM_ImportJsonFile(benchmark::State& state) {
    DataFolder data;
    const std::string in = data.dir / "in.json";
    ovtest::writeText(in, ov::save_json::exportText(image(2)));
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ov::atomicWrite(ov::SaveStore::path(), image(k++ % 1000), nullptr);
        state.ResumeTiming();
        if (!ov::SaveStore::importFile(in, nullptr)) state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_ImportJsonFile)->Unit(benchmark::kMillisecond);

// The codec alone, without the disk.
void BM_ExportText(benchmark::State& state) {
    const std::vector<uint8_t> b = image(3);
    for (auto _ : state) benchmark::DoNotOptimize(ov::save_json::exportText(b));
}
BENCHMARK(BM_ExportText)->Unit(benchmark::kMicrosecond);

void BM_DecodeExport(benchmark::State& state) {
    const std::string text = ov::save_json::exportText(image(3));
    const std::vector<uint8_t> file(text.begin(), text.end());
    std::vector<uint8_t> out;
    for (auto _ : state) benchmark::DoNotOptimize(ov::save_json::decodeFile(file, out, nullptr));
}
BENCHMARK(BM_DecodeExport)->Unit(benchmark::kMicrosecond);

// An export with `extra` members of its own added at the top, 11 to 12 bytes
// each: what an editor's script or a hostile file may put in, and what the
// importer must not take quadratic time or unbounded memory over.
std::string swollenExport(size_t extra) {
    const std::string text = ov::save_json::exportText(image(4));
    std::string out = "{\n";
    out.reserve(text.size() + extra * 13);
    char line[32];
    for (size_t k = 0; k < extra; ++k) {
        std::snprintf(line, sizeof line, " \"x%06zu\": 0,\n", k);
        out += line;
    }
    out += text.substr(2);
    return out;
}

// The codec alone over a swollen export in memory: the parse and its bounds.
void BM_DecodeSwollenExport(benchmark::State& state) {
    const std::string text = swollenExport(size_t(state.range(0)));
    const std::vector<uint8_t> file(text.begin(), text.end());
    std::vector<uint8_t> out;
    for (auto _ : state) benchmark::DoNotOptimize(ov::save_json::decodeFile(file, out, nullptr));
    state.counters["file_MB"] = double(file.size()) / 1e6;
    state.counters["peak_MiB"] = ovbench::childPeakMiB([&] { ov::save_json::decodeFile(file, out, nullptr); });
}
BENCHMARK(BM_DecodeSwollenExport)->Arg(200)->Arg(60000)->Arg(330000)->Unit(benchmark::kMillisecond);

// The launcher's import of a swollen export file: read, bounds, parse and,
// when it is taken, the save written.
void BM_ImportSwollenExportFile(benchmark::State& state) {
    DataFolder data;
    const std::string in = data.dir / "swollen.json";
    const std::string text = swollenExport(size_t(state.range(0)));
    ovtest::writeText(in, text);
    for (auto _ : state) benchmark::DoNotOptimize(ov::SaveStore::importFile(in, nullptr));
    state.counters["file_MB"] = double(text.size()) / 1e6;
    state.counters["peak_MiB"] = ovbench::childPeakMiB([&] { ov::SaveStore::importFile(in, nullptr); });
}
BENCHMARK(BM_ImportSwollenExportFile)->Arg(200)->Arg(60000)->Arg(330000)->Unit(benchmark::kMillisecond);

// The heaviest text the import still builds: an export with one extra list of
// small numbers that fills the file up to the import's size cap.
void BM_DecodeAtTheSizeCap(benchmark::State& state) {
    const std::string text = ov::save_json::exportText(image(5));
    std::string file = "{\"pad\": [0";
    while (file.size() + text.size() + 8 < ov::save_json::kMaxImportBytes) file += ",0";
    file += "], " + text.substr(1);
    const std::vector<uint8_t> bytes(file.begin(), file.end());
    std::vector<uint8_t> out;
    for (auto _ : state) {
        if (!ov::save_json::decodeFile(bytes, out, nullptr)) state.SkipWithError("refused");
    }
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
    state.counters["peak_MiB"] = ovbench::childPeakMiB([&] { ov::save_json::decodeFile(bytes, out, nullptr); });
}
BENCHMARK(BM_DecodeAtTheSizeCap)->Unit(benchmark::kMillisecond);

}  // namespace
