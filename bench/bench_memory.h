#pragma once
// Peak memory of one piece of work inside the benchmark program: the kernel's
// high-water mark of resident memory is reset before the work and read after
// it (Linux: /proc/self/clear_refs and VmHWM). Elsewhere it reads 0.
#include <cstdint>
#include <fstream>
#include <string>

namespace ovbench {

inline void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Peak resident memory since the last reset, in MiB.
inline double peakMemoryMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // kB
    return 0;
}

}  // namespace ovbench
