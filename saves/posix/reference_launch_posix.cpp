// Linux: touchHLE started with posix_spawn in its own folder; a detached thread
// reaps it when it ends, so it never lingers as a zombie.
#include "saves/reference.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace ov::reference_detail {

bool startDetached(const std::string& exe, const std::string& folder, const std::string& workingDir,
                   std::string& error) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        error = "could not start " + exe + " (out of memory)";
        return false;
    }
    int rc = workingDir.empty() ? 0 : posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    std::string a0 = exe, a1 = folder, a2 = "--landscape-left";
    char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
    pid_t pid = -1;
    if (rc == 0) rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = "could not start " + exe + " (" + std::strerror(rc) + ")";
        return false;
    }
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace ov::reference_detail
