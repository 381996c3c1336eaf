// The shortcut functions both systems share: where the file goes, whether it
// is there, removing it. Writing the link itself is the system half's job.
#include "saves/shortcuts.h"

#include "support/fileio.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace ov {

namespace {
// The mutex lets setDirOverride and dirFor run on different threads. dirOverride returns a copy
// taken under the lock, so a caller never reads the string while it changes.
std::mutex gOverrideMutex;
std::string gDirOverride;

std::string dirOverride() {
    std::lock_guard<std::mutex> lock(gOverrideMutex);
    return gDirOverride;
}
}  // namespace

const char* Shortcuts::fileName() {
#ifdef _WIN32
    return "Orvanta.lnk";
#else
    return "Orvanta.desktop";
#endif
}

void Shortcuts::setDirOverride(const std::string& dir) {
    std::lock_guard<std::mutex> lock(gOverrideMutex);
    gDirOverride = dir;
}

std::string Shortcuts::dirFor(ShortcutPlace place) {
    const std::string over = dirOverride();
    // A non-empty override stands in for both system folders. For example, "/tmp/x" gives
    // "/tmp/x/StartMenu" for the Start menu.
    if (!over.empty()) return over + (place == ShortcutPlace::Desktop ? "/Desktop" : "/StartMenu");
    return shortcut_os::systemDir(place == ShortcutPlace::Desktop ? ShortcutPlace::Desktop : ShortcutPlace::StartMenu);
}

std::string Shortcuts::pathFor(ShortcutPlace place) {
    const std::string dir = dirFor(place);
    // An unknown folder gives an empty path, so each caller tests this one string.
    return dir.empty() ? std::string() : dir + "/" + fileName();
}

bool Shortcuts::exists(ShortcutPlace place) {
    const std::string path = pathFor(place);
    if (path.empty()) return false;
    std::error_code ec;
    // The error_code overload does not throw, and a failed check reads as false.
    return std::filesystem::exists(fsPath(path), ec) && !ec;
}

bool Shortcuts::create(ShortcutPlace place, const std::string& target, const std::string& arguments,
                       const std::string& workingDir, const std::string& icon, std::string* error) {
    const std::string path = pathFor(place);
    if (path.empty()) {
        if (error) *error = "unknown folder";
        return false;
    }
    // The folder is made first because the link is written into it.
    makeDirs(dirFor(place));
    return shortcut_os::writeLink(path, target, arguments, workingDir, error);
}

bool Shortcuts::remove(ShortcutPlace place) {
    const std::string path = pathFor(place);
    if (path.empty()) return false;
    std::error_code ec;
    // A file that was not there gives false without an error.
    return std::filesystem::remove(fsPath(path), ec) && !ec;
}

}  // namespace ov
