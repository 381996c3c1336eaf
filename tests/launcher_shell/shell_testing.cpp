// Shared pieces of the launcher shell's tests.
#include "shell_testing.h"

#include <SDL3/SDL_filesystem.h>

namespace shelltest {

namespace {
std::map<ol::UserFolder, std::string> gFolders;
std::string answer(ol::UserFolder which) {
    auto it = gFolders.find(which);
    return it == gFolders.end() ? std::string() : it->second;
}
}  // namespace

std::string standinGame() {
    const char* base = SDL_GetBasePath();
    std::string p = base ? base : "";
#ifdef _WIN32
    return p + "shell_standin_game.exe";
#else
    return p + "shell_standin_game";
#endif
}

UserFolders::UserFolders(std::map<ol::UserFolder, std::string> folders) {
    gFolders = std::move(folders);
    ol::setUserFolderFnForTests(answer);
}

UserFolders::~UserFolders() {
    ol::setUserFolderFnForTests(nullptr);
    gFolders.clear();
}

}  // namespace shelltest
