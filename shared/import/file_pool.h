#pragma once
// Reads and checks the files of a copy on a few threads at once. Rows are
// taken largest first and their outcomes handed back in manifest order,
// so counts, lists, sentences and progress come out as from one loop. Each
// worker keeps one set of buffers for all the files it reads. Internal to the
// import module.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "import/check_internal.h"

namespace ov {

// A few threads: enough to overlap decoding, digesting and disk reads, few
// enough for a launcher that should not take the whole machine.
size_t fileWorkerCount();

// The manifest's rows, the largest recorded file first (equal sizes in
// manifest order).
std::vector<size_t> largestFirst(const Source& source, Manifest manifest);

template <class Result>
class FilePool {
public:
    using Work = std::function<Result(size_t index, FileBuffers& buffers)>;

    // Starts working on rows [0, count). A set `cancel` (may be null) or
    // stop() makes the workers take no further row.
    // `order` (may be empty: manifest order) lists the rows in the order the
    // workers take them; the largest first keeps one big file from running
    // alone at the end.
    FilePool(size_t count, Work work, const std::atomic<bool>* cancel = nullptr, std::vector<size_t> order = {})
        : work_(std::move(work)), cancel_(cancel), results_(count), order_(std::move(order)) {
        if (order_.size() != count) {
            order_.resize(count);
            for (size_t k = 0; k < count; ++k) order_[k] = k;
        }
        const size_t threads = std::min(fileWorkerCount(), count);
        for (size_t k = 0; k < threads; ++k) {
            try {
                threads_.emplace_back([this] { run(); });
            } catch (...) {
                break;  // fewer threads; the caller's thread covers the rest in next()
            }
        }
    }
    ~FilePool() {
        stop();
        for (std::thread& t : threads_) t.join();
    }
    FilePool(const FilePool&) = delete;
    FilePool& operator=(const FilePool&) = delete;

    // The outcome of row `index`, waiting for it; null when the row was never
    // taken because of a stop or cancel. Call for rows in order.
    Result* wait(size_t index) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (results_[index]) return &*results_[index];
            if (finished_ == threads_.size()) break;
            done_.wait(lock);
        }
        lock.unlock();
        // No worker left (none could start, or all stopped): this thread
        // takes the row itself unless the work was stopped.
        if (stopping()) return nullptr;
        FileBuffers buffers;
        results_[index] = work_(index, buffers);
        return &*results_[index];
    }

    void stop() { stop_ = true; }

private:
    bool stopping() const { return stop_ || (cancel_ && cancel_->load()); }

    void run() {
        FileBuffers buffers;
        for (;;) {
            if (stopping()) break;
            const size_t taken = next_++;
            if (taken >= order_.size()) break;
            const size_t index = order_[taken];
            Result r = work_(index, buffers);
            std::lock_guard<std::mutex> lock(mutex_);
            results_[index] = std::move(r);
            done_.notify_all();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        ++finished_;
        done_.notify_all();
    }

    Work work_;
    const std::atomic<bool>* cancel_;
    std::vector<std::optional<Result>> results_;
    std::vector<size_t> order_;
    std::vector<std::thread> threads_;
    std::atomic<size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable done_;
    size_t finished_ = 0;
};

}  // namespace ov
