#pragma once
// Peak memory of one piece of work inside the benchmark program: the kernel's
// high-water mark of resident memory is reset before the work and read after
// it (Linux: /proc/self/clear_refs and VmHWM); what the program held before
// the reset is subtracted, so earlier benchmarks do not count. Elsewhere 0.
//
// Where the kernel does not reset the mark (containers), childPeakMiB runs the
// work once in a fresh child process instead: a child starts with the mark at
// what it shares with the parent, so its growth is the work's own.
#include <fstream>
#include <functional>
#include <string>

#if defined(__unix__)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

// The rise of the process's own high-water mark (getrusage's ru_maxrss) while
// `work` runs once in a forked child, in MiB; -1 when no child could be made.
inline double childPeakMiB(const std::function<void()>& work) {
#if defined(__unix__)
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        close(fds[0]);
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        work();
        getrusage(RUSAGE_SELF, &after);
        const long grownKiB = after.ru_maxrss - before.ru_maxrss;
        [[maybe_unused]] const ssize_t n = write(fds[1], &grownKiB, sizeof grownKiB);
        _exit(0);
    }
    close(fds[1]);
    long grownKiB = -1024;
    const bool got = read(fds[0], &grownKiB, sizeof grownKiB) == static_cast<ssize_t>(sizeof grownKiB);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return got ? static_cast<double>(grownKiB) / 1024.0 : -1;
#else
    (void)work;
    return -1;
#endif
}

}  // namespace ovbench
