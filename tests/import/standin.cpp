#include "standin.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <sstream>

#include "support/fileio.h"
#include "testkit.h"

namespace fs = std::filesystem;

namespace ovtest {

std::string standinDir() { return fixtureDir() + "standin/"; }
std::string standinIpa(const std::string& variant) { return standinDir() + variant + "/orvanta.ipa"; }
std::string standinApp() { return standinDir() + "good/orvanta.app"; }

// Each line of manifest.txt holds a digest, two spaces, then a file name, with names in kManifest
// order. Reading stops after kManifestSize rows, and a short file fails the count check. The
// digest strings live in a static array beside the rows, so they outlive every call.
ov::Manifest standinManifest() {
    static std::array<std::string, ov::kManifestSize> digests;
    static std::array<ov::ManifestEntry, ov::kManifestSize> rows;
    static bool loaded = false;
    if (!loaded) {
        std::istringstream in(readText(standinDir() + "good/manifest.txt"));
        std::string line;
        size_t i = 0;
        while (std::getline(in, line) && i < rows.size()) {
            const size_t gap = line.find("  ");
            EXPECT_NE(gap, std::string::npos) << line;
            EXPECT_EQ(line.substr(gap + 2), ov::kManifest[i].name) << "manifest order differs at row " << i;
            digests[i] = line.substr(0, gap);
            rows[i] = ov::ManifestEntry{ov::kManifest[i].name, digests[i]};
            ++i;
        }
        EXPECT_EQ(i, rows.size());
        // Set even when lines failed their checks, so the failures are reported only once per run.
        loaded = true;
    }
    return rows;
}

void copyTree(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::create_directories(ov::fsPath(to), ec);
    // Recursive with overwrite_existing, so copying onto an existing folder replaces its files.
    // Only copy's error is checked, since it overwrites ec.
    fs::copy(ov::fsPath(from), ov::fsPath(to), fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    ASSERT_FALSE(ec) << ec.message();
}

std::string infoPlistXml(const std::vector<std::pair<std::string, std::string>>& strings) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [k, v] : strings) out += "\t<key>" + k + "</key>\n\t<string>" + v + "</string>\n";
    return out + "</dict>\n</plist>\n";
}

void makeAppFolder(const std::string& folder, const std::string& bundleId) {
    ov::makeDirs(folder);
    writeText(folder + "/Info.plist", infoPlistXml({{"CFBundleIdentifier", bundleId}}));
}

bool makeSymlink(const std::string& target, const std::string& link) {
    std::error_code ec;
    // The directory form is tried first, since Windows tells directory links from file links. The
    // file form is the fallback.
    fs::create_directory_symlink(ov::fsPath(target), ov::fsPath(link), ec);
    if (ec) fs::create_symlink(ov::fsPath(target), ov::fsPath(link), ec);
    return !ec;
}

bool pathExists(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow the link, so a dangling link counts as existing.
    return fs::exists(fs::symlink_status(ov::fsPath(path), ec));
}

void putFile(const std::string& from, const std::string& to) {
    // Creates the parent folder so the copy can land in a fresh location.
    ov::makeDirs(ov::fromFsPath(ov::fsPath(to).parent_path()));
    writeBytes(to, readBytes(from));
}

// Normalises backslashes in paths and base, then strips base where a path starts with it. For
// example, base "t\" and path "t\a\b" give "a/b"; other paths come back only normalised.
std::vector<std::string> relativeTo(const std::vector<std::string>& paths, const std::string& base) {
    auto slashes = [](std::string s) {
        for (char& c : s)
            if (c == '\\') c = '/';
        return s;
    };
    const std::string b = slashes(base);
    std::vector<std::string> out;
    for (const std::string& path : paths) {
        const std::string p = slashes(path);
        out.push_back(p.rfind(b, 0) == 0 ? p.substr(b.size()) : p);
    }
    return out;
}

#ifndef _WIN32
// Saves the current limit and SIGXFSZ handler, then ignores that signal. A write past the cap then
// fails with an error instead of ending the test process. Only the soft limit is lowered.
FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = saved_;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
}

// Restores the limit before the handler, so no over-limit write can happen while SIGXFSZ is back
// to its previous action.
FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
}
#endif

}  // namespace ovtest
