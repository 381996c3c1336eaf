#pragma once
// Numbered copies kept beside a file the program could not read before it
// writes over it ("config-kept-3.json", "orvanta102-unread-2.dat"). Each new
// copy takes the number one above the highest of its kind in the folder, and
// only the newest few stay, so that keeping one never runs out of names.
#include <cstddef>
#include <string>

namespace ov {

// How many copies of one kind stay beside the file, as many as the save backups.
inline constexpr size_t kKeptCopies = 5;

enum class KeepBy { Copy, Move };

// Copies or moves `file` to prefix + N + suffix in its own folder, N one
// above the highest number any entry of that pattern has there (1 when none;
// past the last 19-digit number, the lowest free one). Never over an existing
// entry: a name taken meanwhile (another program keeping a copy at the same
// moment) passes to the next number. Then removes the oldest such files
// (lowest N, and once numbers have started again from the lowest free one,
// those made before that first) beyond kKeptCopies, never the copy just made;
// folders of that pattern are never removed. The new copy's path, or "" with
// `why` (may be null) set to the system's reason when the copy or move failed;
// then nothing was removed.
std::string keepNumberedCopy(const std::string& file, const std::string& prefix, const std::string& suffix,
                             KeepBy how, std::string* why);

// Test seam: the system copy or move used by keepNumberedCopy, which must refuse
// an existing `to`. Returns "" on success, else the reason. Null restores the
// real calls.
using KeepFn = std::string (*)(const std::string& from, const std::string& to, KeepBy how);
void setKeepFnForTests(KeepFn fn);
// The real copy or move, for a seam that wants to delay or fail only sometimes.
std::string systemKeepCopy(const std::string& from, const std::string& to, KeepBy how);

}  // namespace ov
