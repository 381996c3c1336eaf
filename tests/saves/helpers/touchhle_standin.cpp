// A stand-in for touchHLE in the tests: it records its arguments and working
// folder in "touchhle-record.txt" beside itself and ends. Nothing of touchHLE.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
std::string narrow(const wchar_t* w) {
    int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string out(static_cast<size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, out.data(), n, nullptr, nullptr);
    return out;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    std::string cwd, self, raw;
#ifdef _WIN32
    // The wide command line, split the way the C runtime splits it, so
    // non-ASCII folders and the quoting are what is recorded.
    int n = 0;
    LPWSTR* wargs = CommandLineToArgvW(GetCommandLineW(), &n);
    for (int i = 0; i < n; ++i) args.push_back(narrow(wargs[i]));
    LocalFree(wargs);
    raw = narrow(GetCommandLineW());
    wchar_t buf[4096];
    if (GetCurrentDirectoryW(4096, buf)) cwd = narrow(buf);
    if (GetModuleFileNameW(nullptr, buf, 4096)) self = narrow(buf);
    std::filesystem::path selfPath{std::wstring(buf)};
#else
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    char buf[4096];
    if (getcwd(buf, sizeof buf)) cwd = buf;
    std::filesystem::path selfPath = std::filesystem::read_symlink("/proc/self/exe");
#endif
    const std::filesystem::path dir = selfPath.parent_path();
    const std::filesystem::path tmp = dir / "touchhle-record.tmp", done = dir / "touchhle-record.txt";
    std::FILE* f =
#ifdef _WIN32
        _wfopen(tmp.c_str(), L"wb");
#else
        std::fopen(tmp.c_str(), "wb");
#endif
    if (!f) return 1;
    std::fprintf(f, "cwd=%s\nargc=%zu\n", cwd.c_str(), args.size());
    for (size_t i = 0; i < args.size(); ++i) std::fprintf(f, "arg%zu=%s\n", i, args[i].c_str());
    if (!raw.empty()) std::fprintf(f, "cmdline=%s\n", raw.c_str());
    std::fclose(f);
    std::error_code ec;
    std::filesystem::rename(tmp, done, ec);
    return ec ? 1 : 0;
}
