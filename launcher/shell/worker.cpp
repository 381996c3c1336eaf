// The check-or-import worker slot and its hand-over to the UI thread.
#include "shell/worker.h"

#include <SDL3/SDL_thread.h>

#include <utility>

#include "import/dump_scan.h"
#include "ios/game_file_check.h"
#include "shell/import_outcome.h"

namespace ol {

// Verifies the first copy the scan finds. When none is found, the selection itself is verified, so
// a path that already is a copy still gets checked.
ov::DumpCheck checkSelection(const std::string& selection) {
    const std::vector<std::string> found = ov::scanForDumps(selection);
    return ov::verifyDump(found.empty() ? selection : found.front(), ios::checkGameFile);
}

std::string importSource(const ov::DumpCheck& check, const std::string& selection) {
    // An empty check path means the check examined the selection itself.
    return check.path.empty() ? selection : check.path;
}

Worker::Tasks Worker::systemTasks() {
    Tasks t;
    t.check = checkSelection;
    // The import runs the same content check, ios::checkGameFile, that checkSelection uses.
    t.import = [](const std::string& source, const std::string& destination, bool allowUnknown,
                  const ov::ImportProgress& progress, const std::atomic<bool>* cancel) {
        return ov::importDumpChecked(source, destination, allowUnknown, progress, cancel, ios::checkGameFile);
    };
    return t;
}

Worker::Worker() : Worker(systemTasks()) {}
Worker::Worker(Tasks tasks) : tasks_(std::move(tasks)) {}
Worker::~Worker() { shutdown(); }

bool Worker::prepareStart(WorkResult::Kind kind) {
    // busy_ is raised only here and cleared only in finish(), so no second thread is ever started
    // over a running one.
    if (busy_.load()) return false;
    // A finished task whose result was not taken is joined here. result_ is then overwritten, so
    // its result is dropped.
    if (thread_.joinable()) thread_.join();
    done_.store(false);
    cancel_.store(false);
    progDone_.store(0);
    progTotal_.store(0);
    {
        std::lock_guard<std::mutex> lock(progMutex_);
        progFile_.clear();
    }
    // Every shared field is reset before busy_ goes up, so a frame that sees busy sees zero
    // progress rather than the last run's counts.
    result_ = WorkResult{};
    result_.kind = kind;
    busy_.store(true);
    return true;
}

void Worker::finish() {
    // The services log and set errors through SDL, which keeps per-thread
    // buffers that only threads it created free on their own.
    SDL_CleanupTLS();
    // busy_ clears before done_ is set, so a frame that sees done_ also sees busy_ false, and
    // take() joins a thread that is at its end.
    busy_.store(false);
    done_.store(true);
}

bool Worker::startCheck(const std::string& selection) {
    if (!prepareStart(WorkResult::Kind::Check)) return false;
    // The thread captures this. The destructor's shutdown() joins it before any member goes away.
    thread_ = std::thread([this, selection] {
        result_.check = tasks_.check(selection);
        finish();
    });
    return true;
}

bool Worker::startImport(const std::string& source, const std::string& destination, bool allowUnknown) {
    if (!prepareStart(WorkResult::Kind::Import)) return false;
    thread_ = std::thread([this, source, destination, allowUnknown] {
        const ov::ImportProgress progress = [this](int32_t done, int32_t total, const std::string& name) {
            onProgress(done, total, name);
        };
        result_.report = tasks_.import(source, destination, allowUnknown, progress, &cancel_);
        // This reads the flag after the import returns. stoppedByCancel also needs the cancel
        // sentence, so a cancel raised after a real failure does not turn that failure into a
        // cancel.
        result_.cancelled = stoppedByCancel(result_.report, cancel_.load());
        finish();
    });
    return true;
}

void Worker::onProgress(int32_t done, int32_t total, const std::string& name) {
    // This runs on the worker thread through the progress callback. The counts are stored before
    // the name, so the UI may briefly pair new counts with the previous name.
    progDone_.exchange(done);
    progTotal_.exchange(total);
    std::lock_guard<std::mutex> lock(progMutex_);
    progFile_ = name;
}

WorkProgress Worker::progress() const {
    WorkProgress p;
    p.done = progDone_.load();
    p.total = progTotal_.load();
    std::lock_guard<std::mutex> lock(progMutex_);
    p.file = progFile_;
    return p;
}

std::optional<WorkResult> Worker::take() {
    if (!done_.load()) return std::nullopt;
    if (thread_.joinable()) thread_.join();
    done_.store(false);
    // Moves the result out. The slot holds a moved-from value until the next prepareStart resets
    // it.
    return std::move(result_);
}

void Worker::shutdown() {
    // A check never looks at the flag, so shutdown() can wait through a whole check.
    cancel_.store(true);
    if (thread_.joinable()) thread_.join();
}

}  // namespace ol
