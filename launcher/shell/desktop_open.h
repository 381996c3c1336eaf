#pragma once
// Showing a folder or a file in the system's own programs through a file URL.
#include <optional>
#include <string>

#include "shell/footer_toast.h"

namespace ol {

// Creates the folder when missing, then opens it in the file manager. On
// failure logs "launcher: open <url> failed: <reason>" and returns the error
// toast to show; nothing on success.
std::optional<FooterToast> openFolder(const std::string& path);

// Opens a file (the crash box's log) with its file URL, encoded as a folder's
// is. False, after a log line, when the system refused.
bool openFileUrl(const std::string& path);

// Test seam over SDL_OpenURL: returns false with SDL's error set to refuse.
// Null restores the real call.
using OpenUrlFn = bool (*)(const char* url);
void setOpenUrlFnForTests(OpenUrlFn fn);

}  // namespace ol
