// Numbered copies beside a file: the next free number and the pruning of the oldest.
#include "support/kept_copies.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "support/fileio.h"

namespace ov {

namespace {

std::atomic<KeepFn> gKeepFn{nullptr};

std::string systemKeep(const std::string& from, const std::string& to, KeepBy how) {
    std::error_code ec;
    if (how == KeepBy::Copy) {
        // Never over an existing file: an earlier copy is as much the user's.
        std::filesystem::copy_file(fsPath(from), fsPath(to), std::filesystem::copy_options::none, ec);
    } else {
        std::filesystem::rename(fsPath(from), fsPath(to), ec);
    }
    return ec ? ec.message() : std::string();
}

// More digits than this is no name this program wrote; the limit keeps N + 1 within 64 bits.
constexpr size_t kMaxDigits = 18;

struct Numbered {
    uint64_t n;
    std::filesystem::path path;
    bool folder;
};

// N of prefix + N + suffix (decimal, no leading zero), or 0 for any other name.
uint64_t numberOf(const std::string& name, const std::string& prefix, const std::string& suffix) {
    if (name.size() <= prefix.size() + suffix.size()) return 0;
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return 0;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.size() > kMaxDigits || digits[0] == '0') return 0;
    uint64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    return n;
}

// Every entry of that pattern in the folder of `file`, lowest N first.
std::vector<Numbered> numberedBeside(const std::string& file, const std::string& prefix, const std::string& suffix) {
    const std::string folder = siblingPath(file, "");
    std::vector<Numbered> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(fsPath(folder.empty() ? "." : folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        const uint64_t n = numberOf(fromFsPath(it->path().filename()), prefix, suffix);
        if (n == 0) continue;
        std::error_code st;
        const bool folderHere = it->symlink_status(st).type() == std::filesystem::file_type::directory;
        found.push_back({n, it->path(), folderHere});
    }
    std::sort(found.begin(), found.end(), [](const Numbered& a, const Numbered& b) { return a.n < b.n; });
    return found;
}

void pruneOldest(const std::string& file, const std::string& prefix, const std::string& suffix) {
    std::vector<Numbered> files = numberedBeside(file, prefix, suffix);
    files.erase(std::remove_if(files.begin(), files.end(), [](const Numbered& e) { return e.folder; }), files.end());
    for (size_t i = 0; i + kKeptCopies < files.size(); ++i) {
        std::error_code ec;
        std::filesystem::remove(files[i].path, ec);
    }
}

}  // namespace

void setKeepFnForTests(KeepFn fn) { gKeepFn.store(fn); }

std::string keepNumberedCopy(const std::string& file, const std::string& prefix, const std::string& suffix,
                             KeepBy how, std::string* why) {
    const std::vector<Numbered> taken = numberedBeside(file, prefix, suffix);
    uint64_t n = taken.empty() ? 1 : taken.back().n + 1;
    std::string kept = siblingPath(file, prefix + std::to_string(n) + suffix);
    // A name the listing did not match (another spelling of it on a folder that ignores case) is passed over.
    for (int tries = 0; tries < 100; ++tries) {
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(fsPath(kept), ec))) break;
        kept = siblingPath(file, prefix + std::to_string(++n) + suffix);
    }
    const KeepFn fn = gKeepFn.load();
    const std::string failed = fn ? fn(file, kept, how) : systemKeep(file, kept, how);
    if (!failed.empty()) {
        if (why) *why = failed;
        return {};
    }
    pruneOldest(file, prefix, suffix);
    return kept;
}

}  // namespace ov
