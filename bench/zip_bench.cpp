// CRC-32 and raw-inflate throughput over a few MiB of data shaped like an .ipa's
// contents (plist text, filtered image rows, already-compressed blobs, audio),
// written and deflated by Python's zlib at build time.
#include "support/crc32.h"
#include "support/inflate.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#if __has_include("testkit.h")
#include "testkit.h"
#define OV_HAVE_FIXTURES 1
#endif

namespace {

std::vector<uint8_t> load(const char* rel) {
    std::vector<uint8_t> bytes;
#ifdef OV_HAVE_FIXTURES
    const std::string path = ovtest::fixtureDir() + "archives/bench/" + rel;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        unsigned char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
#endif
    return bytes;
}

const std::vector<uint8_t>& corpus() {
    static const std::vector<uint8_t> b = load("corpus.bin");
    return b;
}
const std::vector<uint8_t>& deflated() {
    static const std::vector<uint8_t> b = load("corpus.deflate");
    return b;
}

void BM_Crc32(benchmark::State& state) {
    const auto& data = corpus();
    if (data.empty()) return state.SkipWithError("build the test fixtures first (archives/bench)");
    for (auto _ : state) benchmark::DoNotOptimize(ov::crc32(data.data(), data.size(), 0));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_Crc32)->Unit(benchmark::kMillisecond);

// Bytes processed counts the decoded output, as zlib benchmarks usually do.
void BM_InflateRaw(benchmark::State& state) {
    const auto& in = deflated();
    const auto& want = corpus();
    if (in.empty() || want.empty()) return state.SkipWithError("build the test fixtures first (archives/bench)");
    std::vector<uint8_t> out;
    if (!ov::inflateRaw(in.data(), in.size(), out, want.size()) || out != want)
        return state.SkipWithError("corpus does not decode");
    for (auto _ : state) {
        ov::inflateRaw(in.data(), in.size(), out, want.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(want.size()));
}
BENCHMARK(BM_InflateRaw)->Unit(benchmark::kMillisecond);

}  // namespace
