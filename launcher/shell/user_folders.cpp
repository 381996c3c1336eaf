// The user's folders from SDL_GetUserFolder, with a test seam.
#include "shell/user_folders.h"

#include <SDL3/SDL_filesystem.h>

#include <atomic>

namespace ol {

namespace {
// Atomic, so a test can swap the query while other threads call userFolder. Null means SDL is
// asked.
std::atomic<UserFolderFn> gQuery{nullptr};

SDL_Folder sdlFolder(UserFolder which) {
    switch (which) {
    case UserFolder::Home: return SDL_FOLDER_HOME;
    case UserFolder::Desktop: return SDL_FOLDER_DESKTOP;
    case UserFolder::Downloads: return SDL_FOLDER_DOWNLOADS;
    case UserFolder::Documents: return SDL_FOLDER_DOCUMENTS;
    }
    // Reached only for a value outside the four enumerators; it falls back to the home folder.
    return SDL_FOLDER_HOME;
}
}  // namespace

void setUserFolderFnForTests(UserFolderFn fn) { gQuery.store(fn); }

std::string userFolder(UserFolder which) {
    if (UserFolderFn fn = gQuery.load()) return fn(which);
    const char* p = SDL_GetUserFolder(sdlFolder(which));
    // A null from SDL becomes the empty text, which anonymizePath treats as having no home folder.
    return p ? std::string(p) : std::string();
}

}  // namespace ol
