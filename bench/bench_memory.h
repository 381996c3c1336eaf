#pragma once
// Peak memory of one piece of work, measured as a high-water mark of a process
// of its own. Inside the benchmark program the figure would be wrong both ways:
// the heap keeps what earlier runs freed, so new work reuses resident pages and
// seems to cost nothing; and a child forked from it starts with its resident size.
//
// childPeak: one check or import in a fresh process (ov_import_peak, beside the
// benchmark program), which reports its own mark before and after the work.
// childPeakMiB: small work run once in a forked child; the rise of the child's
// ru_maxrss is what the work added above what it shares with the parent.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace ovbench {

struct ChildPeak {
    bool ran = false;    // the child ran and reported
    bool ok = false;     // the work succeeded
    double baseMiB = 0;  // the child's high-water mark before the work
    double peakMiB = 0;  // ... and after it: the process's peak
};

// Runs ov_import_peak with `args` (mode, copy, then its other arguments) and reads its report.
inline ChildPeak childPeak(const std::vector<std::string>& args) {
    ChildPeak r;
    std::vector<std::string> all{OV_IMPORT_PEAK_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; rc == 0 && (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(out[0]);
    if (rc != 0) return r;
    int status = 0;
    waitpid(pid, &status, 0);
    long base = 0, peak = 0;
    int ok = 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
        std::sscanf(text.c_str(), "base_kib %ld peak_kib %ld ok %d", &base, &peak, &ok) == 3) {
        r.ran = true;
        r.ok = ok != 0;
        r.baseMiB = double(base) / 1024.0;
        r.peakMiB = double(peak) / 1024.0;
    }
    return r;
}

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
