// The reader of an .ipa archive: the app folder is the one whose Info.plist
// comes first in the central directory.
#include <algorithm>

#include "import/check_internal.h"
#include "import/source.h"

namespace ov {
namespace {

// Exact, case-sensitive match against every name in kManifest, scanned in order.
bool inProductManifest(const std::string& name) {
    return std::any_of(kManifest.begin(), kManifest.end(), [&](const ManifestEntry& row) { return row.name == name; });
}

}  // namespace

IpaSource::IpaSource(const std::string& archivePath) : path(archivePath) {}

// Must succeed before has(), read() or sizeHint() give answers: it fills `files`, `overlapping`
// and `decodeBudget`, which start empty or zero. On failure, `appPrefix` may already be set while
// `files` keeps its old contents.
bool IpaSource::open(DumpStatus& status, std::string& error) {
    if (!zip.open(path)) {
        status = DumpStatus::Unreadable;
        error = damagedIpaSentence(zip.error);
        return false;
    }
    appPrefix = ipaAppPrefix(zip);
    if (appPrefix.empty()) {
        status = DumpStatus::NotAnApp;
        error = "This file does not contain an iOS app (no Payload/\xE2\x80\xA6" "app inside). "
                "Select Orvanta's .ipa file.";
        return false;
    }
    files.clear();
    for (const ZipArchive::Entry& e : zip.entries) {
        // Skips entries outside the app folder and the entry equal to the prefix itself, so no key
        // is empty.
        if (e.name.size() <= appPrefix.size() || e.name.compare(0, appPrefix.size(), appPrefix) != 0) continue;
        if (e.name.back() == '/') continue;
        // Names repeated later in the central directory are ignored, so has(), sizeHint() and
        // read() all see the first entry.
        files.emplace(e.name.substr(appPrefix.size()), &e);  // the first of equal keys stays
    }
    // Many names over one deflate stream would make every file of the copy
    // decode the same data: such entries are damaged, and whatever is read
    // has a total budget.
    std::vector<const ZipArchive::Entry*> app;
    uint64_t recorded = 0;
    // Every app file is checked for overlap, but only Info.plist and manifest files add to the
    // budget, each capped at kMaxGameFileBytes. Example: 100 MiB recorded gives 400 MiB; 200 MiB
    // recorded would give 800 MiB, which is cut to 512 MiB.
    for (const auto& [name, entry] : files) {
        app.push_back(entry);
        if (name == "Info.plist" || inProductManifest(name))
            recorded += std::min<uint64_t>(entry->uncompressedSize, kMaxGameFileBytes);
    }
    overlapping = zip.overlapping(app);
    decodeBudget = std::min<uint64_t>(4 * recorded, kMaxDecodedPerCopy);
    return true;
}

bool IpaSource::has(const std::string& name) const { return files.count(name) != 0; }

uint64_t IpaSource::sizeHint(const std::string& name) const {
    auto it = files.find(name);
    return it == files.end() ? 0 : it->second->uncompressedSize;
}

// `bytes` is cleared first, so each failure leaves it empty.
bool IpaSource::read(const std::string& name, FileBuffers& buffers, std::string& error, uint64_t maxBytes) const {
    buffers.bytes.clear();
    auto it = files.find(name);
    if (it == files.end()) {
        error = "missing";
        return false;
    }
    const ZipArchive::Entry& entry = *it->second;
    if (entry.uncompressedSize > maxBytes) {
        error = "file too large";
        return false;
    }
    if (std::find(overlapping.begin(), overlapping.end(), &entry) != overlapping.end()) {
        error = "damaged: its data overlaps another file's";
        return false;
    }
    // Paid before the read, at the recorded size, which bounds what it decodes.
    uint64_t left = decodeBudget.load();
    // compare_exchange_weak reloads `left` when another reader has changed the budget, or after a
    // spurious failure, and the loop then checks again. Each read subtracts its size once, and the
    // budget never drops below zero.
    do {
        if (entry.uncompressedSize > left) {
            error = "the archive holds far more data than its files";
            return false;
        }
    } while (!decodeBudget.compare_exchange_weak(left, left - entry.uncompressedSize));
    // The budget is already paid and is not given back if decoding fails.
    return zip.read(entry, buffers.bytes, buffers.scratch, error);
}

std::string damagedIpaSentence(const std::string& zipError) {
    return "This .ipa is damaged or incomplete (" + zipError + "). Copy it again from where you got it.";
}

// Takes the first entry, in central directory order, shaped "Payload/X.app/Info.plist" where X has
// no '/'. "Payload/Foo.app/Info.plist" gives "Payload/Foo.app/", while
// "Payload/A/B.app/Info.plist" is skipped. The length check keeps both compares and the substr in
// range.
std::string ipaAppPrefix(const ZipArchive& zip) {
    static const std::string kPayload = "Payload/";
    static const std::string kTail = ".app/Info.plist";
    for (const ZipArchive::Entry& e : zip.entries) {
        const std::string& n = e.name;
        if (n.size() < kPayload.size() + kTail.size()) continue;
        if (n.compare(0, kPayload.size(), kPayload) != 0) continue;
        if (n.compare(n.size() - kTail.size(), kTail.size(), kTail) != 0) continue;
        const std::string x = n.substr(kPayload.size(), n.size() - kPayload.size() - kTail.size());
        if (x.find('/') != std::string::npos) continue;
        return kPayload + x + ".app/";
    }
    return std::string();
}

// Opens its own archive, separate from any IpaSource, and builds no file map or budget.
bool ipaLooksValid(const std::string& path) {
    ZipArchive zip;
    return zip.open(path) && !ipaAppPrefix(zip).empty();
}

}  // namespace ov
