// Run-time detection of the CPU instructions the digests can use.
#include "support/cpu_paths.h"

#include <atomic>

#if !defined(OV_PORTABLE_DIGESTS) && (defined(__x86_64__) || defined(__i386__))
#define OV_X86_DETECT 1
#include <cpuid.h>
#endif
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define OV_BMI2_DETECT 1
#include <cpuid.h>
#endif

namespace ov::cpu {
namespace {

struct Features {
    bool sha = false;
    bool clmul = false;
    bool bmi2 = false;
};

Features detect() {
    Features f;
#ifdef OV_BMI2_DETECT
    {
        unsigned a = 0, b = 0, c = 0, d = 0;
        // This block sits outside the portable-build guard, because BMI2 only selects a second
        // compile of the portable code. Bit 8 of EBX in leaf 7 reports BMI2.
        if (__get_cpuid_count(7, 0, &a, &b, &c, &d)) f.bmi2 = (b >> 8) & 1;
    }
#endif
#ifdef OV_X86_DETECT
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Without leaf 1, SHA and CLMUL stay false, but the BMI2 result above is kept.
    if (!__get_cpuid(1, &a, &b, &c, &d)) return f;
    const bool sse41 = (c >> 19) & 1;
    const bool ssse3 = (c >> 9) & 1;
    // The CLMUL flag also requires SSE4.1 because the folding code is compiled for pclmul and
    // sse4.1 together.
    f.clmul = sse41 && ((c >> 1) & 1);
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d)) f.sha = sse41 && ssse3 && ((b >> 29) & 1);
#endif
    return f;
}

const Features& features() {
    // CPUID runs once, on first use. The allow flags are read on every call, so toggling them
    // never repeats detection.
    static const Features f = detect();
    return f;
}

std::atomic<bool> g_allowed{true};
std::atomic<bool> g_bmi2Allowed{true};

}  // namespace

bool hasSha() { return g_allowed.load(std::memory_order_relaxed) && features().sha; }
bool hasClmul() { return g_allowed.load(std::memory_order_relaxed) && features().clmul; }
void allowHardware(bool allow) { g_allowed.store(allow); }
bool hardwareAllowed() { return g_allowed.load(); }
bool hasBmi2() { return g_bmi2Allowed.load(std::memory_order_relaxed) && features().bmi2; }
void allowBmi2(bool allow) { g_bmi2Allowed.store(allow); }

}  // namespace ov::cpu
