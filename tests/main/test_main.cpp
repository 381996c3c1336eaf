// The entry point of every test program.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <cstdio>

namespace {

// Under wine an unhandled fault starts the debugger, which suspends every thread
// of the process: one crashing test would then hang the whole program until the
// runner's time-out, with nothing said. End at once with a line that says where.
LONG WINAPI endOnUnhandledException(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* rec = info ? info->ExceptionRecord : nullptr;
    std::fprintf(stderr, "\nunhandled exception 0x%08lx at %p in thread %lu; the test program ends\n",
                 rec ? rec->ExceptionCode : 0UL, rec ? rec->ExceptionAddress : nullptr,
                 GetCurrentThreadId());
    std::fflush(stdout);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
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
    return RUN_ALL_TESTS();
}
