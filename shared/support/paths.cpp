// The data folder and its standard paths. The program joins its own parts with
// '/'; folders that come from the system keep the separators SDL gave them.
#include "support/paths.h"

#include "support/fileio.h"

#include <SDL3/SDL_filesystem.h>
#include <SDL3/SDL_stdinc.h>

#include <atomic>
#include <mutex>

namespace ov {

namespace {

paths_seam::Answer realBasePath() {
    paths_seam::Answer a;
    if (const char* base = SDL_GetBasePath()) {  // owned by SDL, not freed
        a.ok = true;
        a.text = base;
    }
    return a;
}

paths_seam::Answer realPrefPath() {
    paths_seam::Answer a;
    if (char* pref = SDL_GetPrefPath("", "OrvantaPort")) {
        a.ok = true;
        a.text = pref;
        SDL_free(pref);
    }
    return a;
}

std::atomic<paths_seam::Query> gBaseQuery{nullptr};
std::atomic<paths_seam::Query> gPrefQuery{nullptr};

std::atomic<int> gForcePortable{-1};

// Each cached item is written once, before any reader holds a reference to it
// (only the test reset clears them again).
std::recursive_mutex gMutex;
bool gHaveExeDir = false;
std::string gExeDir;
bool gHavePortable = false;
bool gPortable = false;
std::string gDataDir;

// Only Windows takes a backslash for a separator; elsewhere it is part of a name.
#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

bool endsInSeparator(const std::string& s) {
    return !s.empty() && (s.back() == '/' || s.back() == '\\');
}

}  // namespace

const std::string& Paths::exeDir() {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    if (!gHaveExeDir) {
        paths_seam::Query q = gBaseQuery.load();
        paths_seam::Answer a = q ? q() : realBasePath();
        if (!a.ok) {
            gExeDir = "./";
        } else {
            gExeDir = a.text;
            if (!gExeDir.empty() && !endsInSeparator(gExeDir)) gExeDir += '/';
        }
        gHaveExeDir = true;
    }
    return gExeDir;
}

void Paths::forcePortable(bool on) { gForcePortable.store(on ? 1 : 0); }

bool Paths::portable() {
    int forced = gForcePortable.load();
    if (forced == 0 || forced == 1) return forced == 1;
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    if (!gHavePortable) {
        gPortable = fileExists(exeDir() + "portable.txt");
        gHavePortable = true;
    }
    return gPortable;
}

const std::string& Paths::dataDir() {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    if (gDataDir.empty()) {
        std::string dir;
        if (portable()) {
            dir = exeDir() + "data/";
        } else {
            paths_seam::Query q = gPrefQuery.load();
            paths_seam::Answer a = q ? q() : realPrefPath();
            if (!a.ok) {
                dir = exeDir() + "data/";
            } else {
                dir = a.text;
                if (!endsInSeparator(dir)) dir += '/';
            }
        }
        makeDirs(dir);  // a failure shows later, when a file in it cannot be written
        gDataDir = dir;
    }
    return gDataDir;
}

std::string Paths::data(const std::string& rel) {
    std::string full = dataDir() + rel;
    size_t cut = full.find_last_of(kSeparators);
    if (cut != std::string::npos && cut > 0) makeDirs(full.substr(0, cut));
    return full;
}

std::string Paths::configFile() { return data("config.json"); }

std::string Paths::defaultAssetsDir() { return dataDir() + "assets"; }

std::string Paths::logsDir() {
    std::string dir = dataDir() + "logs/";
    makeDirs(dir);
    return dir;
}

namespace paths_seam {

void setBasePathQuery(Query q) { gBaseQuery.store(q); }
void setPrefPathQuery(Query q) { gPrefQuery.store(q); }

void resetForTests() {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    gForcePortable.store(-1);
    gHaveExeDir = false;
    gExeDir.clear();
    gHavePortable = false;
    gPortable = false;
    gDataDir.clear();
}

}  // namespace paths_seam

}  // namespace ov
