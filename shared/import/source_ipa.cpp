// The reader of an .ipa archive: the app folder is the one whose Info.plist
// comes first in the central directory.
#include "import/check_internal.h"
#include "import/source.h"

namespace ov {

IpaSource::IpaSource(const std::string& archivePath) : path(archivePath) {}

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
        if (e.name.size() <= appPrefix.size() || e.name.compare(0, appPrefix.size(), appPrefix) != 0) continue;
        if (e.name.back() == '/') continue;
        files.emplace(e.name.substr(appPrefix.size()), &e);  // the first of equal keys stays
    }
    return true;
}

bool IpaSource::has(const std::string& name) const { return files.count(name) != 0; }

bool IpaSource::read(const std::string& name, std::vector<uint8_t>& out, std::string& error) {
    auto it = files.find(name);
    if (it == files.end()) {
        error = "missing";
        return false;
    }
    if (it->second->uncompressedSize > kMaxGameFileBytes) {
        error = "file too large";
        return false;
    }
    if (!zip.read(*it->second, out)) {
        error = zip.error;
        return false;
    }
    return true;
}

std::string damagedIpaSentence(const std::string& zipError) {
    return "This .ipa is damaged or incomplete (" + zipError + "). Copy it again from where you got it.";
}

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

bool ipaLooksValid(const std::string& path) {
    ZipArchive zip;
    return zip.open(path) && !ipaAppPrefix(zip).empty();
}

}  // namespace ov
