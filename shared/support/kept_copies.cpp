// Numbered copies beside a file: the next free number and the pruning of the oldest.
#include "support/kept_copies.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "support/fileio.h"
#include "support/move_no_replace.h"

namespace ov {

namespace {

std::atomic<KeepFn> gKeepFn{nullptr};

// Both refuse a name in use: an earlier copy, or one another program made a
// moment ago under the same number, is as much the user's.
std::string systemKeep(const std::string& from, const std::string& to, KeepBy how, bool* taken) {
    if (how == KeepBy::Move) return moveWithoutReplacing(from, to, taken);
    std::error_code ec;
    std::filesystem::copy_file(fsPath(from), fsPath(to), std::filesystem::copy_options::none, ec);
    *taken = ec == std::errc::file_exists;
    return ec ? ec.message() : std::string();
}

// Numbers of up to 19 digits fit 64 bits; the next one is taken only while it
// still has 19 digits, so every copy made is one the listing sees again.
constexpr size_t kMaxDigits = 19;
constexpr uint64_t kHighestNumber = 9999999999999999999ull;
// Names tried after one that is in use before keeping gives up.
constexpr int kNameTries = 100;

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

// Every entry of that pattern in the folder of `file`, lowest N first; false
// when the folder could not be listed to the end.
bool numberedBeside(const std::string& file, const std::string& prefix, const std::string& suffix,
                    std::vector<Numbered>& found) {
    const std::string folder = siblingPath(file, "");
    found.clear();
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
    return !ec;
}

// One above the highest, or, past the last number there is, the lowest free one.
uint64_t nextNumber(const std::vector<Numbered>& taken) {
    if (taken.empty()) return 1;
    if (taken.back().n < kHighestNumber) return taken.back().n + 1;
    uint64_t n = 1;
    for (const Numbered& e : taken) {
        if (e.n != n) break;
        ++n;
    }
    return n;
}

// Puts the entries (lowest N first) in the order they were made. Numbers grow
// with each copy until the last one is taken, then start again from the lowest
// free one: while the last is there, the entries above the widest gap between
// numbers were made before those below it, which are the newest.
void madeOrder(std::vector<Numbered>& entries) {
    if (entries.size() < 2 || entries.back().n != kHighestNumber) return;
    size_t firstOfOldest = 0;
    uint64_t widest = 0;
    for (size_t i = 1; i < entries.size(); ++i) {
        if (entries[i].n - entries[i - 1].n > widest) {
            widest = entries[i].n - entries[i - 1].n;
            firstOfOldest = i;
        }
    }
    std::rotate(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(firstOfOldest), entries.end());
}

// Removes the oldest files of the pattern beyond kKeptCopies, never the copy
// just kept (number `made`: known by its name, however the folder was spelled)
// and nothing when the folder cannot be listed whole: a partial listing would
// take old copies for the newest.
void pruneOldest(const std::string& file, const std::string& prefix, const std::string& suffix, uint64_t made) {
    std::vector<Numbered> files;
    if (!numberedBeside(file, prefix, suffix, files)) return;
    madeOrder(files);
    files.erase(std::remove_if(files.begin(), files.end(),
                               [made](const Numbered& e) { return e.folder || e.n == made; }),
                files.end());
    for (size_t i = 0; i + kKeptCopies < files.size() + 1; ++i) {
        std::error_code ec;
        std::filesystem::remove(files[i].path, ec);
    }
}

bool entryExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(fsPath(path), ec));
}

}  // namespace

void setKeepFnForTests(KeepFn fn) { gKeepFn.store(fn); }

std::string systemKeepCopy(const std::string& from, const std::string& to, KeepBy how) {
    bool taken = false;
    return systemKeep(from, to, how, &taken);
}

std::string keepNumberedCopy(const std::string& file, const std::string& prefix, const std::string& suffix,
                             KeepBy how, std::string* why) {
    std::vector<Numbered> taken;
    // A folder that cannot be listed still gets its copy: the names are then
    // tried from the lowest up, and the copy is safe from the prune either way.
    (void)numberedBeside(file, prefix, suffix, taken);
    uint64_t n = nextNumber(taken);
    std::string failed;
    // A name in use (another program keeping a copy at the same moment, or
    // another spelling of it on a folder that ignores case) passes to the next.
    for (int tries = 0; tries < kNameTries; ++tries, n = n < kHighestNumber ? n + 1 : 1) {
        const std::string kept = siblingPath(file, prefix + std::to_string(n) + suffix);
        if (entryExists(kept)) continue;
        const KeepFn fn = gKeepFn.load();
        bool nameTaken = false;
        failed = fn ? fn(file, kept, how) : systemKeep(file, kept, how, &nameTaken);
        if (failed.empty()) {
            pruneOldest(file, prefix, suffix, n);
            return kept;
        }
        // The seam says only why; a name that is there now was taken meanwhile.
        if (fn) nameTaken = entryExists(kept);
        if (!nameTaken) break;
    }
    if (why) *why = failed.empty() ? std::string("no free name beside ") + file : failed;
    return {};
}

}  // namespace ov
