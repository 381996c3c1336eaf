// A stand-in for the game program in the launcher's process tests. It does
// what each test asks through its arguments (every other argument, such as
// "--from-launcher", is only recorded):
//   --record=FILE      writes each argument and then the working folder to FILE
//   --log=FILE         writes a log of --log-lines=N numbered lines, then --log-text=TEXT
//   --wait-for=FILE    waits until FILE exists (at most two minutes)
//   --exit=N           ends with exit code N (default 0)
//   --signal=N         ends by signal N (on Windows: with a fault's exit code)
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

fs::path u8path(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }

std::string u8text(const fs::path& p) {
    const std::u8string u = p.u8string();
    return std::string(u.begin(), u.end());
}

bool valueOf(const std::string& arg, const char* key, std::string& value) {
    const std::string k(key);
    if (arg.compare(0, k.size(), k) != 0) return false;
    value = arg.substr(k.size());
    return true;
}

}  // namespace

#ifdef _WIN32
// Arguments as UTF-8, whatever the code page.
int wmain(int argc, wchar_t** wargv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, wargv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string s(n > 0 ? static_cast<size_t>(n - 1) : 0, '\0');
        if (n > 1) WideCharToMultiByte(CP_UTF8, 0, wargv[i], -1, s.data(), n, nullptr, nullptr);
        args.push_back(s);
    }
#else
int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
#endif
    std::string record, log, logText, waitFor, value;
    int logLines = 0, exitCode = 0, signalNumber = 0;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (valueOf(a, "--record=", value)) record = value;
        else if (valueOf(a, "--log=", value)) log = value;
        else if (valueOf(a, "--log-lines=", value)) logLines = std::atoi(value.c_str());
        else if (valueOf(a, "--log-text=", value)) logText = value;
        else if (valueOf(a, "--wait-for=", value)) waitFor = value;
        else if (valueOf(a, "--exit=", value)) exitCode = std::atoi(value.c_str());
        else if (valueOf(a, "--signal=", value)) signalNumber = std::atoi(value.c_str());
    }
    if (!record.empty()) {
        std::ofstream out(u8path(record), std::ios::binary);
        for (size_t i = 1; i < args.size(); ++i) out << "arg:" << args[i] << "\n";
        std::error_code ec;
        out << "cwd:" << u8text(fs::current_path(ec)) << "\n";
    }
    if (!log.empty()) {
        std::ofstream out(u8path(log), std::ios::binary);
        for (int i = 1; i <= logLines; ++i) out << "line " << i << "\n";
        if (!logText.empty()) out << logText << "\n";
    }
    if (!waitFor.empty()) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        std::error_code ec;
        while (!fs::exists(u8path(waitFor), ec)) {
            if (std::chrono::steady_clock::now() > deadline) return 99;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (signalNumber != 0) {
#ifdef _WIN32
        // What a fault leaves as the exit code, without starting a debugger.
        TerminateProcess(GetCurrentProcess(), 0xC0000005u);
#else
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
#endif
    }
    return exitCode;
}
