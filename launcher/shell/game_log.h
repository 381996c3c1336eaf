#pragma once
// The game's newest log file and the crash box's text built from its tail.
#include <string>
#include <vector>

namespace ol {

// The full path of the newest entry named "game-..." in the logs folder, or
// the empty text when there is none or the folder cannot be listed.
std::string newestGameLog();
// The same for a given folder.
std::string newestGameLogIn(const std::string& folder);

// The last 40 lines of the log file (none when it cannot be read).
std::vector<std::string> crashLogTail(const std::string& logPath);

// The crash box's text: the exit code (or that the wait failed), then the
// last 7 lines with the home folder and user name hidden, each shortened to
// 84 bytes, or a note that no log file was found.
std::string crashText(int exitCode, bool waitFailed, const std::vector<std::string>& logLines);

}  // namespace ol
