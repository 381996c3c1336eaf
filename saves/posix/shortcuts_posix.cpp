// Linux shortcuts: freedesktop launcher files in the XDG applications folder
// and on the XDG desktop folder, pointing at the launcher's icon written as a PNG.
#include "saves/shortcuts.h"

#include "support/atomic_file.h"
#include "support/fileio.h"
#include "support/icon.h"

#include <SDL3/SDL_filesystem.h>
#include <SDL3/SDL_stdinc.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace ov::shortcut_os {

namespace {

std::atomic<const char*> gFailingStep{nullptr};

bool stepFails(const char* step) {
    const char* f = gFailingStep.load();
    return f && *f && std::string(f) == step;
}

std::string withoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// The icon sits in the hicolor theme of the data folder that holds the
// applications folder, so menus find it whatever folder the launcher runs from.
std::string iconPath() {
    const std::string menu = Shortcuts::dirFor(ShortcutPlace::StartMenu);
    if (menu.empty()) return {};
    const std::string base = fromFsPath(fsPath(menu).parent_path());
    return base + "/icons/hicolor/256x256/apps/orvanta.png";
}

bool writeIcon(const std::string& path) {
    if (stepFails("icon")) return false;
    std::vector<uint8_t> existing;
    if (readFile(path, existing, kIconPngSize + 1) && existing.size() == kIconPngSize &&
        std::equal(existing.begin(), existing.end(), kIconPng))
        return true;
    makeDirs(fromFsPath(fsPath(path).parent_path()));
    return writeFileAtomic(path, kIconPng, kIconPngSize, nullptr);
}

}  // namespace

void setFailingStepForTests(const char* step) { gFailingStep.store(step); }

std::string systemDir(ShortcutPlace place) {
    if (place == ShortcutPlace::Desktop) {
        // SDL reads XDG_DESKTOP_DIR from user-dirs.dirs, else gives ~/Desktop.
        const char* desktop = SDL_GetUserFolder(SDL_FOLDER_DESKTOP);
        return desktop && *desktop ? withoutTrailingSlash(desktop) : std::string();
    }
    const char* dataHome = SDL_getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome == '/') return withoutTrailingSlash(dataHome) + "/applications";
    const char* home = SDL_getenv("HOME");
    if (home && *home == '/') return withoutTrailingSlash(home) + "/.local/share/applications";
    return {};
}

bool writeLink(const std::string& linkPath, const std::string& target, const std::string& arguments,
               const std::string& workingDir, std::string* error) {
    const std::string icon = iconPath();
    if (icon.empty() || !writeIcon(icon)) {
        if (error) *error = "cannot write the icon " + icon;
        return false;
    }
    const std::string text = desktop_entry::text(target, arguments, workingDir, icon);
    if (stepFails("write") || !writeFileAtomic(linkPath, text, nullptr)) {
        if (error) *error = "cannot write " + linkPath;
        return false;
    }
    // File managers start a launcher file on the desktop only when it is executable.
    std::error_code ec;
    std::filesystem::permissions(fsPath(linkPath),
                                 std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                     std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                     std::filesystem::perms::others_exec,
                                 ec);
    if (ec || stepFails("permissions")) {
        if (error) *error = "cannot make " + linkPath + " executable";
        return false;
    }
    return true;
}

}  // namespace ov::shortcut_os
