// Folders and files handed to the desktop as encoded file URLs.
#include "shell/desktop_open.h"

#include <SDL3/SDL_error.h>
#include <SDL3/SDL_log.h>
#include <SDL3/SDL_misc.h>

#include <atomic>

#include "shell/path_text.h"
#include "support/fileio.h"

namespace ol {

namespace {
// This is the same atomic test hook as the clipboard's, here over opening URLs. Null means
// SDL_OpenURL.
std::atomic<OpenUrlFn> gOpen{nullptr};

// Every failed open is logged with the URL and SDL's error, whether it came from the hook or the
// real call.
bool openUrl(const std::string& url) {
    OpenUrlFn fn = gOpen.load();
    const bool ok = fn ? fn(url.c_str()) : SDL_OpenURL(url.c_str());
    if (!ok) SDL_Log("launcher: open %s failed: %s", url.c_str(), SDL_GetError());
    return ok;
}
}  // namespace

void setOpenUrlFnForTests(OpenUrlFn fn) { gOpen.store(fn); }

std::optional<FooterToast> openFolder(const std::string& path) {
    // The folder is created first, so a data folder that does not exist yet can still be opened.
    ov::makeDirs(path);
    if (openUrl(fileUrl(path))) return std::nullopt;
    return FooterToast{"could not open the folder", 4.0, true};
}

// Unlike openFolder, this creates nothing, shows no toast and reports only true or false.
bool openFileUrl(const std::string& path) { return openUrl(fileUrl(path)); }

}  // namespace ol
