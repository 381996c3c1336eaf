// Finding the game's newest log and quoting its last lines in the crash box.
#include "shell/game_log.h"

#include <filesystem>
#include <system_error>

#include "shell/path_text.h"
#include "support/fileio.h"
#include "support/log.h"
#include "support/paths.h"

namespace ol {

namespace fs = std::filesystem;

// Only the folder's top level is searched, for names starting with "game-" whatever their ending.
// An unreadable folder gives the empty text; entries whose time cannot be read are skipped; a
// stepping error ends the scan with the best found so far.
std::string newestGameLogIn(const std::string& folder) {
    std::error_code ec;
    fs::directory_iterator it(ov::fsPath(folder), ec);
    if (ec) return {};
    std::string best;
    fs::file_time_type bestTime{};
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string name = ov::fromFsPath(it->path().filename());
        if (name.rfind("game-", 0) != 0) continue;
        std::error_code tec;
        const fs::file_time_type t = it->last_write_time(tec);
        if (tec) continue;
        // On equal times the entry listed first stays.
        if (best.empty() || t > bestTime) {
            best = ov::fromFsPath(it->path());
            bestTime = t;
        }
    }
    return best;
}

// This is the same search over the launcher's logs folder.
std::string newestGameLog() { return newestGameLogIn(ov::Paths::logsDir()); }

std::vector<std::string> crashLogTail(const std::string& logPath) {
    if (logPath.empty()) return {};
    // At most 40 lines are read; no path means no lines.
    return ov::Log::tail(logPath, 40);
}

std::string crashText(int exitCode, bool waitFailed, const std::vector<std::string>& logLines) {
    // A failed wait ignores exitCode.
    std::string text = waitFailed ? "Orvanta's process could not be watched to its end, so it may have failed."
                                  : "Orvanta closed unexpectedly (exit code " + std::to_string(exitCode) + ").";
    if (logLines.empty()) {
        text += "\nNo log file was found.";
        return text;
    }
    text += " Last lines of the log:";
    const size_t first = logLines.size() > 7 ? logLines.size() - 7 : 0;
    for (size_t i = first; i < logLines.size(); ++i) {
        text += '\n';
        text += shortPath(anonymizePath(logLines[i]), 84);
    }
    return text;
}

}  // namespace ol
