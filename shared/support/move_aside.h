#pragma once
// Keeping a file neither program could take as what it should be: it is moved
// beside itself before anything is written in its place, never copied (a file
// that could not be read cannot be copied either).
#include <string>

namespace ov {

// Moves `file` to "<stem>-unread-N<ext>" in its own folder (orvanta102.dat
// becomes orvanta102-unread-1.dat), numbered as keepNumberedCopy numbers kept
// copies, so that the newest few stay and a name is always free; never over an
// existing entry. The new path, or "" with `why` (may be null) set to the
// system's reason when the file could not be moved. Logs nothing: each program
// words its own log line.
std::string moveAsideUnread(const std::string& file, std::string* why = nullptr);

}  // namespace ov
