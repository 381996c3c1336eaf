#pragma once
// One log file per run in the data folder's "logs/", fed by SDL's log output.
#include <ctime>
#include <string>
#include <vector>

namespace ov {

class Log {
public:
    // Prunes older files of this program to 9, opens
    // logs/<name>-YYYYmmdd-HHMMSS.log (local time) and routes every SDL log
    // line into it, still passing it on to SDL's earlier output. Does nothing
    // when a log file is open already, and never hooks SDL twice.
    static void init(const std::string& name);

    // The last n lines of a text file, oldest first, without line ends.
    // Empty when the file cannot be read or n < 1.
    static std::vector<std::string> tail(const std::string& path, int n);

    // Path of the open log file; empty before init().
    static const std::string& currentFile();
};

// Pure pieces, exposed for tests.
namespace log_detail {
// "TRACE" .. "CRITICAL" for SDL priorities 1..7, "?" otherwise.
const char* levelName(int priority);
// "%.3f [%s] %s\n".
std::string formatLine(double seconds, int priority, const char* message);
// "<name>-YYYYmmdd-HHMMSS.log" for a local time.
std::string fileName(const std::string& name, const std::tm& local);
// Local time of `t` (localtime_s / localtime_r).
std::tm localTime(std::time_t t);

// Test seams: the clock used for the file name (null restores time()),
// and a reset that closes the file and gives SDL back its earlier output.
using NowFn = std::time_t (*)();
void setNowForTests(NowFn fn);
void resetForTests();
}  // namespace log_detail

}  // namespace ov
