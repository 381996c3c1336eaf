/*
 * Test helpers over std::filesystem that take and return UTF-8 strings: paths go in through u8path
 * and come out through fromPath in generic form with '/' separators, and folder paths end with a
 * slash. Failures go through ADD_FAILURE, so the current test fails but keeps running while the
 * helper returns an empty or partial result. TempDir removes its folder recursively on
 * destruction.
 */
#include "testkit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace ovtest {
namespace {

fs::path u8path(const std::string& s) {
    // Copying char by char into char8_t makes the bytes be read as UTF-8 rather than in the narrow
    // native encoding.
    return fs::path(std::u8string(s.begin(), s.end()));
}

std::string fromPath(const fs::path& p) {
    auto u = p.generic_u8string();
    return std::string(u.begin(), u.end());
}

std::string withSlash(std::string s) {
    // An empty string stays empty, and a path that already ends in '/' or '\' is left as it is.
    if (!s.empty() && s.back() != '/' && s.back() != '\\') s += '/';
    return s;
}

}  // namespace

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The random value, clock and shared counter make names unlikely to collide;
        // create_directory returns false for a folder that exists, so a collision retries with the
        // next counter value, up to 100 times.
        auto name = "ovtest-" + std::to_string(rd()) + "-" + std::to_string(stamp) + "-" +
                    std::to_string(counter++);
        fs::path p = fs::temp_directory_path() / name;
        std::error_code ec;
        if (fs::create_directory(p, ec)) {
            path_ = withSlash(fromPath(p));
            return;
        }
    }
    // path_ stays empty, so the destructor removes nothing.
    ADD_FAILURE() << "could not create a temporary folder";
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(u8path(path_), ec);
}

std::string fixtureDir() { return withSlash(OV_FIXTURE_DIR); }
std::string sourceDir() { return withSlash(OV_SOURCE_DIR); }
std::string buildDir() { return withSlash(OV_BUILD_DIR); }
std::string programDir() { return withSlash(OV_PROGRAM_DIR); }

void copyProgramFolder(const std::string& destination) {
    const fs::path from = u8path(programDir()), to = u8path(destination);
    std::error_code ec;
    fs::create_directories(to, ec);
    for (const auto& e : fs::directory_iterator(from, ec)) {
        const std::string name = fromPath(e.path().filename());
        if (name == "data" || name == "portable.txt") continue;
        std::error_code copyError;
        fs::copy(e.path(), to / e.path().filename(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, copyError);
        if (copyError) ADD_FAILURE() << "copy " << fromPath(e.path()) << ": " << copyError.message();
    }
    if (ec) ADD_FAILURE() << "list " << programDir() << ": " << ec.message();
}

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(u8path(path), std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot open " << path;
        return {};
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string readText(const std::string& path) {
    auto b = readBytes(path);
    return std::string(b.begin(), b.end());
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    // Errors from creating the parent folders are ignored; a failed open below reports them.
    fs::create_directories(u8path(path).parent_path(), ec);
    std::ofstream out(u8path(path), std::ios::binary | std::ios::trunc);
    if (!out) {
        ADD_FAILURE() << "cannot write " << path;
        return;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeText(const std::string& path, const std::string& text) {
    writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool waitFor(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // One last check after the deadline counts a condition met during the final sleep; with 0
    // seconds, done is called exactly once.
    return done();
}

std::string logLinesOf(const std::string& logsFolder, const std::string& writer) {
    std::string all;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(u8path(logsFolder), ec))
        if (e.path().filename().string().rfind(writer + "-", 0) == 0) {
            const std::u8string name = e.path().u8string();
            all += readText(std::string(name.begin(), name.end()));
        }
    return all;
}

}  // namespace ovtest
