#pragma once
// File helpers over UTF-8 paths. On Windows a path becomes UTF-16 only at the
// system call, so every Unicode path works; elsewhere the bytes pass through.
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ov {

// True when the path names a regular file (links followed). Missing path,
// empty path or any query error reads as false.
bool fileExists(const std::string& path);

// True when the path names a folder (links followed); false on any error.
bool dirExists(const std::string& path);

// Creates the folder and its missing parents (errors ignored); answers
// dirExists(path) afterwards.
bool makeDirs(const std::string& path);

// fopen for a UTF-8 path (_wfopen on Windows). The caller closes the stream.
// Returns null on failure, also for a path that is not valid UTF-8 or holds a
// NUL byte (the system would read it only up to the NUL).
std::FILE* fopenU8(const std::string& path, const char* mode);

// No file of the iPhone game comes near this size (the whole app is under
// 40 MiB): every reader of game, override and document files refuses a bigger
// one unread instead of pulling it into memory.
constexpr uint64_t kMaxGameFileBytes = 40ull << 20;

// Opens a regular file for reading (links followed), in binary mode. Anything
// else (a folder, a pipe, a device) is refused without blocking: opening a
// pipe for reading would wait for a writer for ever. On Windows a sharing
// violation (a virus scanner or indexer holding the file a moment) is retried
// briefly. Null on failure; the caller closes the stream.
std::FILE* fopenRegularRead(const std::string& path);

// Clears `out`, then reads the whole regular file (fopenRegularRead) in 64 KB chunks. False when the file
// cannot be opened (out stays empty) or a read error occurs (out holds what
// was read before it). A file longer than `maxBytes` is not read past the
// chunk that crosses the limit: false, `out` empty and `*tooLarge` (may be
// null) set; a file of exactly `maxBytes` reads whole.
bool readFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes = SIZE_MAX,
              bool* tooLarge = nullptr);

// std::filesystem::path for a UTF-8 path. A narrow path would go through the
// ANSI code page on Windows; this one is built from UTF-8 code units. Text
// that cannot name a file (a NUL byte anywhere; invalid UTF-8 on Windows)
// gives an empty path, which names nothing.
std::filesystem::path fsPath(const std::string& utf8);

// UTF-8 text of a std::filesystem::path (the inverse of fsPath).
std::string fromFsPath(const std::filesystem::path& p);

// The path of `name` in the folder of `file`, spelt as `file` spells its folder (a
// path joined by std::filesystem would take the system's separator on Windows, so
// one line would name one folder in two spellings).
std::string siblingPath(const std::string& file, const std::string& name);

}  // namespace ov
