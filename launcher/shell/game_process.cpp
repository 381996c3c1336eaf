// Starting the game and watching it on its own thread until it ends.
#include "shell/game_process.h"

#include <SDL3/SDL_error.h>
#include <SDL3/SDL_log.h>
#include <SDL3/SDL_thread.h>

#include <mutex>
#include <utility>

#include "shell/program_names.h"
#include "support/fileio.h"
#include "support/paths.h"
#include "support/process.h"

namespace ol {

struct GameProcess::Run {
    std::atomic<bool> running{false};
    std::atomic<bool> exited{false};
    std::atomic<int> code{0};
    std::atomic<bool> waitFailed{false};
};

namespace {

std::atomic<int> gWatchers{0};

std::mutex gOpsMutex;
GameProcess::Ops gOps;

bool realWait(SDL_Process* process, int* exitCode) { return SDL_WaitProcess(process, true, exitCode); }

GameProcess::Ops currentOps() {
    std::lock_guard<std::mutex> lock(gOpsMutex);
    GameProcess::Ops ops = gOps;
    if (!ops.spawn) ops.spawn = ov::spawnProcess;
    if (!ops.wait) ops.wait = realWait;
    if (!ops.destroy) ops.destroy = SDL_DestroyProcess;
    return ops;
}

}  // namespace

// The watcher owns the process handle and its share of the run's state; it
// never touches the GameProcess, which may be gone by the time the game ends.
void GameProcess::watch(std::shared_ptr<Run> run, SDL_Process* process, Ops ops) {
    int code = 0;
    const bool waited = ops.wait(process, &code);
    if (!waited) {
        // Whether and how the game ended is unknown: report a failure, never
        // a clean exit that would hide a crash.
        SDL_Log("launcher: waiting for the game failed: %s", SDL_GetError());
        code = -1;
    }
    ops.destroy(process);
    run->code.store(code);
    run->waitFailed.store(!waited);
    // The end is there to be taken before the run stops counting as running: whoever sees it
    // not running gets it from the next finished(), never a false from a run that has ended.
    run->exited.store(true);
    run->running.store(false);
    if (waited) SDL_Log("launcher: game exited with code %d", code);
    // SDL keeps an error buffer per thread; a thread it did not create frees it here.
    SDL_CleanupTLS();
    gWatchers.fetch_sub(1);
}

void GameProcess::setOpsForTests(const Ops& ops) {
    std::lock_guard<std::mutex> lock(gOpsMutex);
    gOps = ops;
}

int GameProcess::watchersAlive() { return gWatchers.load(); }

std::vector<std::string> gameArguments(const std::string& program, bool portable,
                                       const std::vector<std::string>& extra) {
    std::vector<std::string> args{program, "--from-launcher"};
    if (portable) args.push_back("--portable");
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

GameProcess::GameProcess(std::string program) : program_(std::move(program)) {}

GameProcess::~GameProcess() {
    if (watcher_.joinable()) watcher_.detach();
}

std::string GameProcess::gameExe() { return ov::Paths::exeDir() + gameProgramName(); }
std::string GameProcess::launcherExe() { return ov::Paths::exeDir() + launcherProgramName(); }

bool GameProcess::running() const { return run_ && run_->running.load(); }

bool GameProcess::start(const std::vector<std::string>& extra, std::string& error) {
    if (running()) {
        error = "the game is already running";
        return false;
    }
    // A run that ended but was not consumed yet: its watcher is done or about to be.
    if (watcher_.joinable()) watcher_.join();
    if (!ov::fileExists(program_)) {
        error = std::string(gameProgramName()) + " was not found next to the launcher";
        return false;
    }
    const std::vector<std::string> args = gameArguments(program_, ov::Paths::portable(), extra);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);

    const Ops ops = currentOps();
    SDL_Process* process = ops.spawn(argv.data());
    if (!process) {
        error = SDL_GetError();
        if (error.empty()) error = "the system did not start it";
        return false;
    }
    std::string line;
    for (const std::string& a : args) line += a + " ";
    SDL_Log("launcher: started %s", line.c_str());

    run_ = std::make_shared<Run>();
    run_->running.store(true);
    gWatchers.fetch_add(1);
    watcher_ = std::thread(watch, run_, process, ops);
    return true;
}

bool GameProcess::finished() {
    if (!run_) return false;
    const bool ended = run_->exited.exchange(false);
    if (!ended) return false;
    if (watcher_.joinable()) watcher_.join();
    last_.code = run_->code.load();
    last_.waitFailed = run_->waitFailed.load();
    return true;
}

}  // namespace ol
