#pragma once
// The system's file dialogs through SDL. Each request gets a record of its
// own that travels with the dialog and carries the pick it was opened for,
// so an answer is always routed as its own kind. One dialog is outstanding
// at a time: a second request before the first answered is refused.
//
// SDL may answer on a thread of its own, even after this object is gone
// (the launcher closed while a dialog was up): the record is shared with the
// callback and outlives both.
#include <SDL3/SDL_dialog.h>

#include <memory>
#include <optional>
#include <string>

#include "shell/dialog_options.h"
#include "shell/pick.h"

struct SDL_Window;

namespace ol {

struct DialogAnswer {
    Pick pick = Pick::None;  // what the answered dialog was opened for
    std::string path;        // the chosen path (failed: empty)
    bool failed = false;     // the system could not show the dialog: use the built-in browser
};

class FileDialogs {
public:
    FileDialogs() = default;
    FileDialogs(const FileDialogs&) = delete;
    FileDialogs& operator=(const FileDialogs&) = delete;

    // Shows the dialog for `pick` attached to `window` (may be null) and
    // returns at once. False, showing nothing, for Pick::None and while an
    // earlier dialog has not answered.
    bool open(Pick pick, const std::string& dumpSource, SDL_Window* window);

    // A dialog was shown and has not answered yet.
    bool outstanding() const;

    // The answer, once, on the UI thread: a chosen path or a failure, each
    // with the pick of its own request. Nothing while the dialog is open,
    // and nothing for a cancelled dialog (which also ends the request).
    std::optional<DialogAnswer> take();

    // Test seam over SDL's three dialog calls; null restores them.
    using ShowFn = void (*)(const DialogOptions& opts, SDL_DialogFileCallback callback, void* userdata,
                            SDL_Window* window);
    static void setShowFnForTests(ShowFn fn);

    struct Request;  // one dialog's record, shared with SDL's callback

private:
    std::shared_ptr<Request> current_;
};

}  // namespace ol
