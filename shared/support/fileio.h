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

// Clears `out`, then reads the whole file in 64 KB chunks. False when the file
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

}  // namespace ov
