// Digest throughput over buffers held in memory, as the manifest check hashes whole files.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "support/sha1.h"
#include "support/sha256.h"

namespace {

const std::vector<unsigned char>& buffer(size_t size) {
    static std::vector<unsigned char> data;
    if (data.size() < size) {
        data.resize(size);
        uint32_t x = 12345;
        for (auto& b : data) {
            x = x * 1103515245u + 12345u;
            b = static_cast<unsigned char>(x >> 16);
        }
    }
    return data;
}

template <class Digest>
void digestBench(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    const auto& data = buffer(size);
    for (auto _ : state) {
        std::string hex = Digest::hexOf(data.data(), size);
        benchmark::DoNotOptimize(hex);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void BM_Sha1(benchmark::State& state) { digestBench<ov::Sha1>(state); }
void BM_Sha256(benchmark::State& state) { digestBench<ov::Sha256>(state); }

BENCHMARK(BM_Sha1)->Arg(1 << 20)->Arg(40 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sha256)->Arg(1 << 20)->Arg(40 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
