#pragma once
// The game program as a child of the launcher: at most one run at a time,
// each watched by a thread of its own that publishes how the run ended.
//
// The watcher and this object share the run's state through a shared
// pointer, never through a pointer to the object or the application: when
// the launcher ends while the game runs, the watcher is detached and its
// last writes land in state it still owns.
#include <SDL3/SDL_process.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ol {

// How a run ended.
struct GameExit {
    int code = 0;             // the exit code; negative for a run ended by a signal
    bool waitFailed = false;  // the wait itself failed: the outcome is unknown, never 0
};

// The argument list of a start: the program, "--from-launcher", "--portable"
// in portable mode, then the extra arguments.
std::vector<std::string> gameArguments(const std::string& program, bool portable,
                                       const std::vector<std::string>& extra);

class GameProcess {
public:
    // `program` is the file to start; the launcher passes gameExe().
    explicit GameProcess(std::string program = gameExe());
    // Detaches a watcher that still waits: the game keeps running.
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // The launcher's folder followed by the game's and the launcher's file names.
    static std::string gameExe();
    static std::string launcherExe();

    // Starts the program with the extra arguments. False with a sentence in
    // `error` while a run is going on, when the program is missing, or when
    // the system refused (SDL's reason).
    bool start(const std::vector<std::string>& extra, std::string& error);

    // True exactly once per run, in the first call after it ended; then
    // lastExit() tells how.
    bool finished();

    // From a successful start until the run ended. Any thread, no lock.
    bool running() const;

    // How the last consumed run ended.
    GameExit lastExit() const { return last_; }

    // Watcher threads that have not ended yet, in the whole process (tests).
    static int watchersAlive();

    // Test seams over the process calls; null members keep the real ones
    // (ov::spawnProcess, SDL_WaitProcess blocking, SDL_DestroyProcess).
    struct Ops {
        SDL_Process* (*spawn)(const char* const* argv) = nullptr;
        bool (*wait)(SDL_Process* process, int* exitCode) = nullptr;
        void (*destroy)(SDL_Process* process) = nullptr;
    };
    static void setOpsForTests(const Ops& ops);

private:
    struct Run;  // the state one run shares with its watcher
    static void watch(std::shared_ptr<Run> run, SDL_Process* process, Ops ops);

    std::string program_;
    std::shared_ptr<Run> run_;
    std::thread watcher_;
    GameExit last_;
};

}  // namespace ol
