// The check and the checked import of the big stand-in copies against the
// shell's own tools on the same archive, in the same run: `unzip -o -q` of the
// archive plus `sha256sum` of the 47 files. The ratio counter is our time over
// theirs (goal: at most 0.7); peak memory is the high-water mark of a fresh
// process doing the same work once (bench_memory.h), and the larger of the
// two tools' own.
#include <benchmark/benchmark.h>

#include <SDL3/SDL_log.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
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

using Clock = std::chrono::steady_clock;

std::string copyDir(const std::string& variant) { return ovtest::fixtureDir() + "standin/" + variant + "/"; }

// The copy's own manifest, so the check runs its full, verifying path.
struct OwnManifest {
    std::array<std::string, ov::kManifestSize> digests;
    std::array<ov::ManifestEntry, ov::kManifestSize> rows;
    explicit OwnManifest(const std::string& dir) {
        std::vector<uint8_t> bytes;
        ov::readFile(dir + "manifest.txt", bytes);
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        std::string line;
        for (size_t i = 0; i < rows.size() && std::getline(in, line); ++i) {
            digests[i] = line.substr(0, 64);
            rows[i] = ov::ManifestEntry{ov::kManifest[i].name, digests[i]};
        }
    }
};

// unzip + sha256sum of the 47 files; seconds. Their peak memory (the larger
// of the two, KiB) comes from /usr/bin/time, whose children start small: a
// child of this program would carry its resident size into the count.
double reference(const std::string& ipa, const std::string& scratch, double& peakMiB) {
    std::string files;
    for (const ov::ManifestEntry& row : ov::kManifest)
        files += " '" + scratch + "/Payload/orvanta.app/" + std::string(row.name) + "'";
    const std::string memo = scratch + ".rss";
    const std::string command = "rm -rf '" + scratch + "' && /usr/bin/time -f %M -o '" + memo + "' unzip -o -q '" +
                                ipa + "' -d '" + scratch + "' && /usr/bin/time -a -f %M -o '" + memo +
                                "' sha256sum" + files + " > /dev/null";
    const auto t0 = Clock::now();
    const int rc = std::system(command.c_str());
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    std::ifstream in(memo);
    double kib = 0;
    for (double v; in >> v;) kib = std::max(kib, v);
    peakMiB = std::max(peakMiB, kib / 1024.0);
    return rc == 0 ? s : -1;
}

template <class Run>
void againstTools(benchmark::State& state, const std::string& variant, const char* mode, Run run,
                  bool ownDigests = true) {
    SDL_SetLogPriorities(SDL_LOG_PRIORITY_WARN);
    const std::string dir = copyDir(variant);
    if (!ov::fileExists(dir + "orvanta.ipa")) {
        state.SkipWithError("the big stand-in copies were not generated (build with ORVANTA_BENCH=ON)");
        return;
    }
    const OwnManifest manifest(dir);
    ovtest::TempDir tmp;
    double ours = 0, theirs = 0, toolsPeak = 0;
    for (auto _ : state) {
        const double ref = reference(dir + "orvanta.ipa", tmp / "unzipped", toolsPeak);
        if (ref < 0) {
            state.SkipWithError("unzip or sha256sum failed");
            return;
        }
        const auto t0 = Clock::now();
        const std::string problem =
            run(dir + "orvanta.ipa", tmp / "assets", ownDigests ? ov::Manifest(manifest.rows) : ov::kManifest);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
        state.SetIterationTime(s);
        ours += s;
        theirs += ref;
    }
    state.counters["ours_ms"] = benchmark::Counter(ours * 1000, benchmark::Counter::kAvgIterations);
    state.counters["tools_ms"] = benchmark::Counter(theirs * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    std::vector<std::string> args{mode, dir + "orvanta.ipa"};
    if (std::string(mode) != "check") args.push_back(tmp / "peak-assets");
    args.push_back(dir + "manifest.txt");
    const ovbench::ChildPeak child = ovbench::childPeak(args);
    if (!child.ran || !child.ok) return state.SkipWithError("the peak-memory run failed");
    state.counters["peak_MiB"] = child.peakMiB;
    state.counters["start_MiB"] = child.baseMiB;
    state.counters["tools_peak_MiB"] = toolsPeak;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ov::importedSize(dir + "orvanta.app")));
}

std::string check(const std::string& ipa, const std::string&, ov::Manifest manifest) {
    const ov::DumpCheck c = ov::verifyDumpWith(ipa, manifest);
    return c.status == ov::DumpStatus::Verified ? std::string() : c.message;
}

// Without the known digests (the product's table in this build) a complete
// copy checks as an unknown version, each file's content checked instead.
std::string checkUnknownDigests(const std::string& ipa, const std::string&, ov::Manifest manifest) {
    const ov::DumpCheck c = ov::verifyDumpWith(ipa, manifest, ios::checkGameFile);
    return c.status == ov::DumpStatus::UnknownVersion && c.missing == 0 ? std::string() : c.message;
}

std::string importChecked(const std::string& ipa, const std::string& dest, ov::Manifest manifest) {
    const ov::ImportReport r =
        ov::importDumpCheckedWith(ipa, dest, false, nullptr, nullptr, manifest, ov::systemImportFileSystem());
    return r.ok ? std::string() : r.message;
}

void BM_CheckVsUnzipSha256(benchmark::State& state, const char* variant) { againstTools(state, variant, "check", check); }
BENCHMARK_CAPTURE(BM_CheckVsUnzipSha256, big, "big")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_CheckVsUnzipSha256, big4, "big4")->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CheckUnknownDigestsVsUnzipSha256(benchmark::State& state, const char* variant) {
    againstTools(state, variant, "check", checkUnknownDigests, false);
}
BENCHMARK_CAPTURE(BM_CheckUnknownDigestsVsUnzipSha256, big, "big")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_CheckUnknownDigestsVsUnzipSha256, big4, "big4")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_ImportVsUnzipSha256(benchmark::State& state, const char* variant) {
    againstTools(state, variant, "import", importChecked);
}
BENCHMARK_CAPTURE(BM_ImportVsUnzipSha256, big, "big")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_ImportVsUnzipSha256, big4, "big4")->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
