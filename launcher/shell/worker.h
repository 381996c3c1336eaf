#pragma once
// The one worker slot for a check of a copy or its import: a thread that
// does the slow work while the UI thread keeps drawing. Never both at once.
//
// Hand-over: the task writes its result into the slot, clears `busy`, then
// sets `done`; the UI thread takes the result only after it saw `done` and
// joined the thread, so the result itself needs no lock. Progress counts are
// atomics, the current file name sits behind a mutex.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "import/dump_check.h"
#include "import/import.h"

namespace ol {

struct WorkProgress {
    int32_t done = 0;   // files done; 0 until the import's first report
    int32_t total = 0;  // 0 until the import's first report, then 47
    std::string file;   // the file being copied; empty before the swap
};

struct WorkResult {
    enum class Kind { Check, Import };
    Kind kind = Kind::Check;
    ov::DumpCheck check;      // the outcome of a check
    ov::ImportReport report;  // the outcome of an import
    // The import stopped because of the cancel request. A request that came
    // after the import had already failed leaves this false, so the real
    // sentence is shown.
    bool cancelled = false;
};

// The check of a selection: the best copy found inside it, else the
// selection itself, fully verified, its pictures and sounds decoded as the
// game decodes them.
ov::DumpCheck checkSelection(const std::string& selection);

// The copy an import takes: the one the check examined inside the
// selection, or the selection itself when the check named none.
std::string importSource(const ov::DumpCheck& check, const std::string& selection);

class Worker {
public:
    // The work a slot runs; tests put stand-ins here.
    struct Tasks {
        std::function<ov::DumpCheck(const std::string& selection)> check;
        std::function<ov::ImportReport(const std::string& source, const std::string& destination, bool allowUnknown,
                                       const ov::ImportProgress& progress, const std::atomic<bool>* cancel)>
            import;
    };
    static Tasks systemTasks();  // checkSelection and ov::importDumpChecked with the same content check

    Worker();
    explicit Worker(Tasks tasks);
    // Raises the cancel flag and waits for a running task (shutdown()).
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Each start is refused (false, nothing changes) while a task runs. A
    // finished task whose result was not taken is joined and its result
    // dropped, so a stale result is never taken for the new one.
    bool startCheck(const std::string& selection);
    bool startImport(const std::string& source, const std::string& destination, bool allowUnknown);

    bool busy() const { return busy_.load(); }
    bool done() const { return done_.load(); }

    // Asks a running import to stop before its next file or before the swap.
    void requestCancel() { cancel_.store(true); }
    bool cancelRequested() const { return cancel_.load(); }

    // The import's progress as last reported. The counts and the name are
    // not updated together: a frame may pair a count with the next name.
    WorkProgress progress() const;

    // The finished task's result, once: joins the thread and clears `done`.
    // Nothing while a task runs or when there is nothing new. Call it every
    // frame, whatever the screen shows, so no result is ever stranded.
    std::optional<WorkResult> take();

    // Raises the cancel flag and joins a running task: an import stops at
    // its next look at the flag; a check runs to its end.
    void shutdown();

private:
    bool prepareStart(WorkResult::Kind kind);
    void onProgress(int32_t done, int32_t total, const std::string& name);
    void finish();

    Tasks tasks_;
    std::thread thread_;
    std::atomic<bool> busy_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> cancel_{false};
    std::atomic<int32_t> progDone_{0};
    std::atomic<int32_t> progTotal_{0};
    mutable std::mutex progMutex_;
    std::string progFile_;
    WorkResult result_;  // written by the task, read after the join
};

}  // namespace ol
