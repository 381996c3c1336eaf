// Windows: touchHLE started with CreateProcessW in its own folder; its handles
// are closed at once, nobody waits for it.
#include "saves/reference.h"

#include "support/windows/wide.h"

#include <windows.h>

namespace ov::reference_detail {

bool startDetached(const std::string& exe, const std::string& folder, const std::string& workingDir,
                   std::string& error) {
    std::wstring cmd, wDir;
    if (!win::widen(windowsCommandLine(exe, folder), cmd) || !win::widen(workingDir, wDir)) {
        error = "CreateProcess failed (" + std::to_string(ERROR_INVALID_PARAMETER) + ")";
        return false;
    }
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line: it gets a copy of its own.
    std::wstring writable = cmd;
    if (!CreateProcessW(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        wDir.empty() ? nullptr : wDir.c_str(), &si, &pi)) {
        error = "CreateProcess failed (" + std::to_string(GetLastError()) + ")";
        return false;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

}  // namespace ov::reference_detail
