#pragma once
// The system-specific halves of the atomic replace (posix/ and windows/).
#include <cstdio>
#include <string>

namespace ov::atomic_detail {

// Pushes an open stream's written bytes to the disk (after fflush).
bool flushToDisk(std::FILE* f);

#ifndef _WIN32
// Makes a new name in the folder of `path` durable (a rename's or a link's).
void syncFolderOf(const std::string& path);
#endif

}  // namespace ov::atomic_detail
