// Check and import of a large stand-in copy (about 40 MB of game files), as
// the launcher's worker and the game's start-up run them. Peak memory is the
// high-water mark of a fresh process doing the same work once (bench_memory.h).
//
// Compare with the shell's tools on the same archive, e.g.
//   /usr/bin/time -v sh -c 'unzip -qo orvanta.ipa -d x && sha256sum x/Payload/orvanta.app/* >/dev/null'
#include <benchmark/benchmark.h>

#include <SDL3/SDL_log.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench_memory.h"
#include "import/check_internal.h"
#include "import/import_internal.h"
#include "ios/game_file_check.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

std::string bigDir() { return ovtest::fixtureDir() + "standin/big/"; }

// The big copy's own manifest, so the check runs its full, verifying path.
ov::Manifest bigManifest() {
    static std::array<std::string, ov::kManifestSize> digests;
    static std::array<ov::ManifestEntry, ov::kManifestSize> rows;
    static bool loaded = false;
    if (!loaded) {
        std::vector<uint8_t> bytes;
        ov::readFile(bigDir() + "manifest.txt", bytes);
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        std::string line;
        for (size_t i = 0; i < rows.size() && std::getline(in, line); ++i) {
            digests[i] = line.substr(0, 64);
            rows[i] = ov::ManifestEntry{ov::kManifest[i].name, digests[i]};
        }
        loaded = true;
    }
    return rows;
}

bool ready(benchmark::State& state) {
    SDL_SetLogPriorities(SDL_LOG_PRIORITY_WARN);  // one "dump:" line per run would drown the table
    if (ov::fileExists(bigDir() + "orvanta.ipa")) return true;
    state.SkipWithError("the big stand-in copy was not generated (build with ORVANTA_BENCH=ON)");
    return false;
}

// `args`: the peak-memory child's mode, the copy and, for an import, its destination; the
// big copy's own digests go with them unless the mode runs without known digests.
void reportMemory(benchmark::State& state, uint64_t bytesPerRun, std::vector<std::string> args) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesPerRun));
    if (args[0].find("-unknown") == std::string::npos) args.push_back(bigDir() + "manifest.txt");
    const ovbench::ChildPeak child = ovbench::childPeak(args);
    if (!child.ran || !child.ok) return state.SkipWithError("the peak-memory run failed");
    state.counters["peak_MiB"] = child.peakMiB;
    state.counters["start_MiB"] = child.baseMiB;
}

// The check of one form of the big copy (`name` inside its folder).
void checkBigCopy(benchmark::State& state, const std::string& name) {
    if (!ready(state)) return;
    for (auto _ : state) {
        const ov::DumpCheck c = ov::verifyDumpWith(bigDir() + name, bigManifest());
        if (c.status != ov::DumpStatus::Verified) state.SkipWithError(c.message.c_str());
    }
    reportMemory(state, ov::importedSize(bigDir() + "orvanta.app"), {"check", bigDir() + name});
}

void BM_CheckIpa(benchmark::State& state) { checkBigCopy(state, "orvanta.ipa"); }
BENCHMARK(BM_CheckIpa)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckAppFolder(benchmark::State& state) { checkBigCopy(state, "orvanta.app"); }
BENCHMARK(BM_CheckAppFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// The check as a user's copy meets it in a build without the known digests:
// nothing can match, so every file goes through the check of its content.
void BM_CheckIpaUnknownDigests(benchmark::State& state) {
    if (!ready(state)) return;
    for (auto _ : state) {
        const ov::DumpCheck c = ov::verifyDumpWith(bigDir() + "orvanta.ipa", ov::kManifest, ios::checkGameFile);
        if (c.status != ov::DumpStatus::UnknownVersion) state.SkipWithError(c.message.c_str());
    }
    reportMemory(state, ov::importedSize(bigDir() + "orvanta.app"), {"check-unknown", bigDir() + "orvanta.ipa"});
}
BENCHMARK(BM_CheckIpaUnknownDigests)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the content check adds to a check without digests: the big copy's 47
// files, already in memory, through the game's decoders on one thread.
void BM_ContentCheckBigCopy(benchmark::State& state) {
    if (!ready(state)) return;
    std::vector<std::vector<uint8_t>> files;
    for (const ov::ManifestEntry& row : ov::kManifest) {
        files.emplace_back();
        ov::readFile(bigDir() + "orvanta.app/" + std::string(row.name), files.back());
    }
    for (auto _ : state) {
        for (size_t i = 0; i < files.size(); ++i) {
            std::string reason;
            if (!ios::checkGameFile(ov::kManifest[i].name, files[i].data(), files[i].size(), reason))
                state.SkipWithError(reason.c_str());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ov::importedSize(bigDir() + "orvanta.app")));
}
BENCHMARK(BM_ContentCheckBigCopy)->Unit(benchmark::kMillisecond);

void BM_ImportCheckedIpaUnknownDigests(benchmark::State& state) {
    if (!ready(state)) return;
    ovtest::TempDir tmp;
    for (auto _ : state) {
        const ov::ImportReport r = ov::importDumpCheckedWith(bigDir() + "orvanta.ipa", tmp / "assets", true, nullptr,
                                                             nullptr, ov::kManifest, ov::systemImportFileSystem(),
                                                             ios::checkGameFile);
        if (!r.ok) state.SkipWithError(r.message.c_str());
    }
    reportMemory(state, ov::importedSize(bigDir() + "orvanta.app"),
                 {"import-unknown", bigDir() + "orvanta.ipa", tmp / "peak"});
}
BENCHMARK(BM_ImportCheckedIpaUnknownDigests)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportCheckedIpa(benchmark::State& state) {
    if (!ready(state)) return;
    ovtest::TempDir tmp;
    for (auto _ : state) {
        const ov::ImportReport r = ov::importDumpCheckedWith(bigDir() + "orvanta.ipa", tmp / "assets", false, nullptr,
                                                             nullptr, bigManifest(), ov::systemImportFileSystem());
        if (!r.ok) state.SkipWithError(r.message.c_str());
    }
    reportMemory(state, ov::importedSize(bigDir() + "orvanta.app"), {"import", bigDir() + "orvanta.ipa", tmp / "peak"});
}
BENCHMARK(BM_ImportCheckedIpa)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportPlainIpa(benchmark::State& state) {
    if (!ready(state)) return;
    ovtest::TempDir tmp;
    for (auto _ : state) {
        const ov::ImportReport r = ov::importDumpWith(bigDir() + "orvanta.ipa", tmp / "assets", bigManifest());
        if (!r.ok) state.SkipWithError(r.message.c_str());
    }
    reportMemory(state, ov::importedSize(bigDir() + "orvanta.app"),
                 {"import-plain", bigDir() + "orvanta.ipa", tmp / "peak"});
}
BENCHMARK(BM_ImportPlainIpa)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
