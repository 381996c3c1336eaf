#pragma once
// Copying text for the user, with the outcome checked before "copied" is said.
#include <string>

#include "shell/footer_toast.h"

namespace ol {

// Puts the text on the system clipboard; false (with a log line) when the
// system refused.
bool copyToClipboard(const std::string& text);

// Copies the support information (already anonymised by its builder) and
// returns the toast that reports the outcome: the confirmation, or an error
// that says the text was not copied. The caller plays the confirm sound only
// for a confirmation.
FooterToast copySupportText(const std::string& supportInfo);

// Test seam over SDL_SetClipboardText; null restores the real call.
using SetClipboardFn = bool (*)(const char* text);
void setClipboardFnForTests(SetClipboardFn fn);

}  // namespace ol
