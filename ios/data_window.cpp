#include "ios/data_window.h"

#include <cstring>
#include <vector>

#include "import/manifest.h"
#include "ios/foundation.h"
#include "support/fileio.h"
#include "support/macho.h"
#include "support/sha256.h"

namespace ios {

namespace {

struct Window {
    Window() { std::memcpy(bytes, kOvConst, kOvConstSize); }
    alignas(16) uint8_t bytes[kOvWindowSize] = {};
    bool loaded = false;
};

// Created on first use (from OVDATA or the loader) and never moved or freed.
Window& window() {
    static Window* w = new Window();
    return *w;
}

std::string g_knownDigestOverride;
bool g_knownDigestOverridden = false;

}  // namespace

const char* knownDataSegmentDigest() {
    static const std::string known(ov::executableManifestEntry().sha256);
    return g_knownDigestOverridden ? g_knownDigestOverride.c_str() : known.c_str();
}

namespace detail {
void setKnownDigestForTests(const char* digest) {
    g_knownDigestOverridden = digest != nullptr;
    g_knownDigestOverride = digest ? digest : "";
}
}  // namespace detail

uint8_t* dataWindow() { return window().bytes; }

bool executableDataLoaded() { return window().loaded; }

bool loadExecutableData(const std::string& path) {
    std::vector<uint8_t> file;
    std::vector<uint8_t> segment;
    bool tooLarge = false;
    if (!ov::readFile(path, file, ov::kMaxGameFileBytes, &tooLarge) || !ov::extractDataSegment(file, segment)) {
        if (tooLarge) logTooLarge("game data", path);
        NSLog("game data: cannot read the original executable (%s)", path.c_str());
        return false;
    }
    // A build whose manifest does not carry the digest yet cannot tell a known
    // copy from an unknown one: it says so instead of calling any unknown.
    const std::string known = knownDataSegmentDigest();
    if (known.empty())
        NSLog("game data: this build has no digest of the known version, so it cannot verify the executable; "
              "using it as it is");
    else if (ov::Sha256::hexOf(segment.data(), segment.size()) != known)
        NSLog("game data: unknown version of the executable (data hash differs)");
    // A longer segment than the window has room for is cut to what fits.
    size_t n = segment.size() < kOvSegmentRoom ? segment.size() : kOvSegmentRoom;
    Window& w = window();
    std::memcpy(w.bytes + kOvSegmentOffset, segment.data(), n);
    w.loaded = true;
    return true;
}

void setAssetsDir(const std::string& dir) {
    g_assets = asRoot(dir);
    // An empty folder means no copy is imported yet: there is nothing to read, and
    // a bare "orvanta" would name whatever file of that name the working folder
    // holds (the game program itself, run from its folder).
    if (g_assets.empty()) return;
    loadExecutableData(g_assets + "orvanta");
}

}  // namespace ios

void* OVDATA(unsigned address) {
    if (address < ios::kOvConstBase || address >= ios::kOvWindowEnd) {
        NSLog("OVDATA: address 0x%x out of range", address);
        return nullptr;
    }
    return ios::dataWindow() + (address - ios::kOvConstBase);
}
