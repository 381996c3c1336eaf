// Digest throughput over buffers held in memory, as the manifest check hashes whole files.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#endif

#include "support/cpu_paths.h"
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

#ifndef _WIN32
// The portable digests against coreutils' sha256sum and sha1sum on the same file in the
// same run. Both sides read the file from the page cache and are timed in CPU seconds
// (this thread's, the child's user + system), taking each side's best of the
// alternating rounds, so other work on the machine weighs on neither. ratio > 1: ours is faster.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double childCpuSeconds() {
    rusage r{};
    getrusage(RUSAGE_CHILDREN, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) * 1e-6;
}

// CPU seconds the tool spent on the file; negative when it could not be run.
double runTool(const char* tool, const std::string& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(tool), const_cast<char*>(path.c_str()), nullptr};
    const double before = childCpuSeconds();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, tool, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return childCpuSeconds() - before;
}

template <class Digest>
std::string digestFile(const std::string& path) {
    Digest d;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    std::vector<unsigned char> chunk(128 << 10);
    size_t n = 0;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), f)) > 0) d.update(chunk.data(), n);
    std::fclose(f);
    return d.hex();
}

// Argument 1: the build for BMI2 where the CPU has it; 0: the plain build.
template <class Digest>
void portableVersusTool(benchmark::State& state, const char* tool) {
    const size_t size = 64u << 20;
    char path[] = "/tmp/ov_digest_benchXXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    const auto& data = buffer(size);
    const bool written = write(fd, data.data(), size) == static_cast<ssize_t>(size);
    close(fd);
    ov::cpu::allowHardware(false);
    ov::cpu::allowBmi2(state.range(0) != 0);
    double ours = 1e9, theirs = 1e9;
    for (auto _ : state) {
        const double t0 = threadCpuSeconds();
        std::string hex = digestFile<Digest>(path);
        ours = std::min(ours, threadCpuSeconds() - t0);
        benchmark::DoNotOptimize(hex);
        const double tool_s = runTool(tool, path);
        if (!written || tool_s < 0) {
            state.SkipWithError("the tool could not hash the file");
            break;
        }
        theirs = std::min(theirs, tool_s);
    }
    ov::cpu::allowHardware(true);
    ov::cpu::allowBmi2(true);
    std::remove(path);
    const double mb = double(size) / 1e6;
    state.counters["ours_MBps"] = mb / ours;
    state.counters["tool_MBps"] = mb / theirs;
    state.counters["ratio"] = theirs / ours;
}

void BM_Sha256PortableVsSha256sum(benchmark::State& state) { portableVersusTool<ov::Sha256>(state, "sha256sum"); }
void BM_Sha1PortableVsSha1sum(benchmark::State& state) { portableVersusTool<ov::Sha1>(state, "sha1sum"); }

BENCHMARK(BM_Sha256PortableVsSha256sum)->Arg(1)->Arg(0)->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sha1PortableVsSha1sum)->Arg(1)->Arg(0)->Iterations(12)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
