#pragma once
// Peak memory of one piece of work inside the benchmark program: the kernel's
// high-water mark of resident memory is reset before the work and read after
// it (Linux: /proc/self/clear_refs and VmHWM); what the program held before
// the reset is subtracted, so earlier benchmarks do not count. Elsewhere 0.
#include <fstream>
#include <string>

namespace ovbench {

inline double statusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;  // kB
    return 0;
}

inline double& peakBaseline() {
    static double baseline = 0;
    return baseline;
}

inline void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
    peakBaseline() = statusMiB("VmRSS");
}

// Peak resident memory added since the last reset, in MiB.
inline double peakMemoryMiB() { return statusMiB("VmHWM") - peakBaseline(); }

}  // namespace ovbench
