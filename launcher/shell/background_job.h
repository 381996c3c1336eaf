#pragma once
// One piece of slow work for the UI thread, run on a thread of its own: decoding pictures,
// writing a file. The same hand-over as the check/import slot: the job writes its result,
// clears `busy`, then sets `done`; the UI thread reads the result only after it saw `done`
// and joined the thread, so the result itself needs no lock.
#include <SDL3/SDL_thread.h>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

namespace ol {

template <class T>
class BackgroundJob {
public:
    BackgroundJob() = default;
    // Waits for a job that still runs; its result is dropped.
    ~BackgroundJob() { wait(); }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Refused (false) while a job runs. A finished job whose result was not taken is
    // joined and its result dropped, so a stale result is never taken for the new one.
    bool start(std::function<T()> work) {
        if (busy_.load()) return false;
        if (thread_.joinable()) thread_.join();
        done_.store(false);
        result_.reset();
        busy_.store(true);
        thread_ = std::thread([this, work = std::move(work)] {
            result_.emplace(work());
            // SDL keeps per-thread error buffers that only its own threads free.
            SDL_CleanupTLS();
            busy_.store(false);
            done_.store(true);
        });
        return true;
    }

    bool busy() const { return busy_.load(); }
    bool done() const { return done_.load(); }

    // The finished job's result, once: joins the thread and clears `done`.
    std::optional<T> take() {
        if (!done_.load()) return std::nullopt;
        if (thread_.joinable()) thread_.join();
        done_.store(false);
        std::optional<T> r = std::move(result_);
        result_.reset();
        return r;
    }

    // Waits for a running job to end; its result stays to be taken.
    void wait() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
    std::atomic<bool> busy_{false};
    std::atomic<bool> done_{false};
    std::optional<T> result_;  // written by the job, read after the join
};

}  // namespace ol
