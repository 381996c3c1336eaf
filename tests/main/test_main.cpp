// The entry point of every test program.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <cstdio>

namespace {

// Under wine an unhandled fault starts the debugger, which suspends every thread
// of the process: one crashing test would then hang the whole program until the
// runner's time-out, with nothing said. End at once with a line that says where.
// The line names the module the fault happened in, so the test script can
// tell a fault in wine's own DLLs from one in the program's code.
LONG WINAPI endOnUnhandledException(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* rec = info ? info->ExceptionRecord : nullptr;
    char module[MAX_PATH] = "unknown module";
    HMODULE where = nullptr;
    if (rec && GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                  static_cast<LPCSTR>(rec->ExceptionAddress), &where)) {
        char path[MAX_PATH];
        const DWORD n = GetModuleFileNameA(where, path, MAX_PATH);
        if (n > 0 && n < MAX_PATH) {
            const char* base = path;
            for (const char* p = path; *p; ++p)
                if (*p == '\\' || *p == '/') base = p + 1;
            std::snprintf(module, sizeof module, "%s", base);
        }
    }
    std::fprintf(stderr, "\nunhandled exception 0x%08lx at %p in %s in thread %lu; the test program ends\n",
                 rec ? rec->ExceptionCode : 0UL, rec ? rec->ExceptionAddress : nullptr, module,
                 GetCurrentThreadId());
    std::fflush(stdout);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace
#else
#include <dirent.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

int threadsInThisProcess() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return -1;
    int n = 0;
    while (const dirent* entry = readdir(tasks)) n += entry->d_name[0] != '.';
    closedir(tasks);
    return n;
}

// The leak checker stops every thread at exit, and its tracer has been seen to
// crash now and then while threads are still ending. A thread a test left to
// finish on its own (the watcher of a child that is ending, the reaper of a
// started program) gets a moment to end first; one that does not is named.
void letLeftThreadsEnd() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int n = threadsInThisProcess();
    while (n > 1 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        n = threadsInThisProcess();
    }
    if (n > 1) std::fprintf(stderr, "test main: %d threads besides the main one still run at exit\n", n - 1);
}

}  // namespace
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // Tests start and stop SDL many times in one process, and every stop unloads
    // the DLLs that SDL loaded. Wine's input DLLs can leave a thread behind that
    // still runs their code, and it faults once the DLL is gone. Keeping them
    // loaded for the program's whole life takes that race away.
    for (const wchar_t* dll : {L"dinput8.dll", L"xinput1_4.dll", L"opengl32.dll"}) LoadLibraryW(dll);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(endOnUnhandledException);
#endif
    testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
#ifndef _WIN32
    letLeftThreadsEnd();
#endif
    return failed;
}
