#pragma once
// The user's own folders as SDL reports them, behind one seam so tests can
// name a home folder of their choice.
#include <string>

namespace ol {

enum class UserFolder { Home, Desktop, Downloads, Documents };

// The folder as SDL gives it (usually with a trailing separator), or the
// empty text when SDL has none.
std::string userFolder(UserFolder which);

// Test seam: replaces the query; null restores SDL_GetUserFolder.
using UserFolderFn = std::string (*)(UserFolder which);
void setUserFolderFnForTests(UserFolderFn fn);

}  // namespace ol
