// The run's log file. Every SDL log line is copied into it and still passed on
// to the output SDL had before, so the console keeps working.
#include "support/log.h"

#include "support/fileio.h"
#include "support/paths.h"

#include <SDL3/SDL_log.h>
#include <SDL3/SDL_timer.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <system_error>

namespace ov {

namespace {

// The open log file, or null before init or after a failed open; logFn then skips the file and
// only forwards.
std::FILE* gFile = nullptr;
std::string gPath;
// The output SDL had before the hook, which every line is still passed to and which resetForTests
// puts back.
SDL_LogOutputFunction gPrev = nullptr;
void* gPrevData = nullptr;
// Set once logFn is installed, so a later init does not fetch and chain the hook again.
bool gHooked = false;
// Test clock read by init instead of std::time; null means the real time.
std::atomic<log_detail::NowFn> gNow{nullptr};

// Old files of this program beyond the newest 9 make room for the new one.
constexpr size_t kKeepEarlier = 9;

// Each line is flushed at once, so the file holds everything logged up to a crash. The time is
// seconds since SDL started, not wall time.
void logFn(void* /*userdata*/, int category, SDL_LogPriority priority, const char* message) {
    if (gFile) {
        std::string line = log_detail::formatLine(SDL_GetTicks() / 1000.0, priority,
                                                  message ? message : "");
        std::fwrite(line.data(), 1, line.size(), gFile);
        std::fflush(gFile);
    }
    if (gPrev) gPrev(gPrevData, category, priority, message);
}

// The timestamp in each name is fixed-width, so sorting names sorts by age, oldest first. Every
// match except the newest 9 is removed, and this runs before the new file is opened.
void pruneOld(const std::string& dir, const std::string& name) {
    namespace fs = std::filesystem;
    const std::string prefix = name + "-";
    std::vector<std::string> found;
    std::error_code ec;
    fs::directory_iterator it(fsPath(dir), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string file = fromFsPath(it->path().filename());
        if (file.compare(0, prefix.size(), prefix) == 0) found.push_back(dir + file);
    }
    std::sort(found.begin(), found.end());
    for (size_t i = 0; i + kKeepEarlier < found.size(); ++i) {
        std::error_code rec;
        fs::remove(fsPath(found[i]), rec);  // a file that cannot go simply stays
    }
}

}  // namespace

namespace log_detail {

// SDL priorities 1 to 7 map in order, so 4 gives "INFO"; anything outside that range gives "?".
const char* levelName(int priority) {
    static const char* const kNames[] = {"TRACE", "VERBOSE", "DEBUG", "INFO",
                                         "WARN",  "ERROR",   "CRITICAL"};
    if (priority < 1 || priority > 7) return "?";
    return kNames[priority - 1];
}

// Measures first, then writes into n + 1 bytes so snprintf's terminating NUL fits, and trims it
// off. For example, 1.5 seconds, priority 4 and "hi" give "1.500 [INFO] hi\n".
std::string formatLine(double seconds, int priority, const char* message) {
    const char* level = levelName(priority);
    const char* msg = message ? message : "";
    int n = std::snprintf(nullptr, 0, "%.3f [%s] %s\n", seconds, level, msg);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), "%.3f [%s] %s\n", seconds, level, msg);
    out.resize(static_cast<size_t>(n));
    return out;
}

// Gives name-YYYYMMDD-HHMMSS.log. If strftime fails it returns 0, and the name becomes name +
// "-.log".
std::string fileName(const std::string& name, const std::tm& local) {
    char stamp[64];
    size_t n = std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return name + "-" + std::string(stamp, n) + ".log";
}

void setNowForTests(NowFn fn) { gNow.store(fn); }

// Clears all state so that the next init hooks SDL and opens a file afresh.
void resetForTests() {
    if (gHooked) {
        SDL_SetLogOutputFunction(gPrev, gPrevData);
        gHooked = false;
    }
    if (gFile) std::fclose(gFile);
    gFile = nullptr;
    gPath.clear();
    gPrev = nullptr;
    gPrevData = nullptr;
}

}  // namespace log_detail

void Log::init(const std::string& name) {
    // The path is set before the open is tried, so after a failed open currentFile still names the
    // intended file and a later init retries.
    if (gFile) return;
    const std::string dir = Paths::logsDir();
    pruneOld(dir, name);

    log_detail::NowFn now = gNow.load();
    std::time_t t = now ? now() : std::time(nullptr);
    gPath = dir + log_detail::fileName(name, log_detail::localTime(t));
    gFile = fopenU8(gPath, "w");

    // A repeated init (after a failed open) must not make the hook its own predecessor.
    if (!gHooked) {
        SDL_GetLogOutputFunction(&gPrev, &gPrevData);
        if (gPrev == logFn) {
            gPrev = nullptr;
            gPrevData = nullptr;
        }
        SDL_SetLogOutputFunction(logFn, nullptr);
        gHooked = true;
    }
}

// Keeps only the last n lines in the deque while reading. A final line without '\n' still counts,
// and n < 1 or an unopenable file gives an empty result. For example, "a\nb\r\nc" with n = 2 gives
// {"b", "c"}.
std::vector<std::string> Log::tail(const std::string& path, int n) {
    std::vector<std::string> result;
    if (n < 1) return result;
    std::FILE* f = fopenU8(path, "rb");
    if (!f) return result;
    const size_t keep = static_cast<size_t>(n);
    std::deque<std::string> lines;
    std::string current;
    bool pending = false;  // `current` holds a line not yet ended by '\n'
    char buf[8192];
    size_t got;
    auto push = [&](std::string&& line) {
        // Line ends are "\n" or, in files written in Windows text mode, "\r\n".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (lines.size() > keep) lines.pop_front();
    };
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) {
        for (size_t i = 0; i < got; ++i) {
            if (buf[i] == '\n') {
                push(std::move(current));
                current.clear();
                pending = false;
            } else {
                current.push_back(buf[i]);
                pending = true;
            }
        }
    }
    std::fclose(f);
    if (pending) push(std::move(current));
    result.assign(std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    return result;
}

const std::string& Log::currentFile() { return gPath; }

}  // namespace ov
