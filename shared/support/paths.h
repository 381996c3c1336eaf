#pragma once
// The executable's folder, portable mode and the data folder with its
// standard paths. Everything is UTF-8; each item is computed on first use
// and kept for the life of the process.
#include <string>

namespace ov {

class Paths {
public:
    // The executable's folder, ending in a separator ("./" when SDL gives none).
    static const std::string& exeDir();

    // Overrides portable detection (the hosts' "--portable" option). Only
    // moves the data folder when set before the first dataDir() call.
    static void forcePortable(bool on);

    // The override when set, else whether exeDir() + "portable.txt" is a
    // regular file (looked up once).
    static bool portable();

    // The data folder, ending in a separator; created on the first call.
    static const std::string& dataDir();

    // dataDir() + rel; creates the parent folder of the result (errors ignored).
    static std::string data(const std::string& rel);

    // data("config.json").
    static std::string configFile();

    // dataDir() + "assets", no trailing separator; creates nothing.
    static std::string defaultAssetsDir();

    // dataDir() + "logs/", created on every call.
    static std::string logsDir();
};

// Test seams. Each replaces one system query; null restores the real call.
namespace paths_seam {
struct Answer {
    bool ok = false;     // false: the system gave no folder
    std::string text;    // the folder as the system gives it
};
using Query = Answer (*)();
// Replaces SDL_GetBasePath / SDL_GetPrefPath("", "OrvantaPort").
void setBasePathQuery(Query q);
void setPrefPathQuery(Query q);
// Forgets every cached item (exe folder, detected portable flag, data folder)
// and the override, so a test can start over.
void resetForTests();
}  // namespace paths_seam

}  // namespace ov
