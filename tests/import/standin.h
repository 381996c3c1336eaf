#pragma once
// Test support for the import: the stand-in copies the build generated, a
// manifest built from the good copy (so every outcome, Verified included, can
// be reached), and small builders for app folders and Info.plists.
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <string>
#include <utility>
#include <vector>

#include "import/manifest.h"

namespace ovtest {

// fixtureDir() + "standin/".
std::string standinDir();
// The .ipa of a variant: standinDir() + variant + "/orvanta.ipa".
std::string standinIpa(const std::string& variant);
// The extracted good copy's folder.
std::string standinApp();

// The manifest of the good stand-in copy (names of the product table, digests
// of the generated files), read from the generator's manifest.txt.
ov::Manifest standinManifest();

// Copies a folder with everything in it.
void copyTree(const std::string& from, const std::string& to);

// An XML Info.plist with string values in the order given.
std::string infoPlistXml(const std::vector<std::pair<std::string, std::string>>& strings);

// Writes an app folder holding only an Info.plist with that bundle identifier.
void makeAppFolder(const std::string& folder, const std::string& bundleId);

// A symbolic link; false when the system refuses (the caller skips its test).
bool makeSymlink(const std::string& target, const std::string& link);

// Something (a file, a folder, a link, even a dangling one) is at the path.
bool pathExists(const std::string& path);

// Copies the file `from` to `to`, creating the folders above `to`.
void putFile(const std::string& from, const std::string& to);

// Paths below `base` with '/' between their parts: the searches join the
// system's own separators ('\\' on Windows) onto the folders they are given.
std::vector<std::string> relativeTo(const std::vector<std::string>& paths, const std::string& base);

#ifndef _WIN32
// Makes writes stop part-way once a file reaches `bytes`, as a full disk does
// (the signal that would end the process is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};
#endif

}  // namespace ovtest
