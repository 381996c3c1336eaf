// The clipboard with its result checked: a failed copy is never reported as done.
#include "shell/clipboard.h"

#include <SDL3/SDL_clipboard.h>
#include <SDL3/SDL_error.h>
#include <SDL3/SDL_log.h>

#include <atomic>

namespace ol {

namespace {
// The test hook sits in an atomic, so setting it and reading it on different threads is not a data
// race.
std::atomic<SetClipboardFn> gSet{nullptr};
}

void setClipboardFnForTests(SetClipboardFn fn) { gSet.store(fn); }

bool copyToClipboard(const std::string& text) {
    SetClipboardFn fn = gSet.load();
    // Null uses SDL's real clipboard call. Any hook set with setClipboardFnForTests is used in its
    // place.
    const bool ok = fn ? fn(text.c_str()) : SDL_SetClipboardText(text.c_str());
    if (!ok) SDL_Log("launcher: could not copy to the clipboard: %s", SDL_GetError());
    return ok;
}

// The toast follows the real outcome of the copy. Failure gives a different text, a 6.0 instead of
// 4.0, and a final field of true.
FooterToast copySupportText(const std::string& supportInfo) {
    if (copyToClipboard(supportInfo))
        return FooterToast{"support info copied to the clipboard (your home folder is shown as ~)", 4.0, false};
    return FooterToast{"could not copy the support info: the clipboard is not available", 6.0, true};
}

}  // namespace ol
