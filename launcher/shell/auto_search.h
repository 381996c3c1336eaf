#pragma once
// The automatic search for copies of the app on this computer, on a thread
// of its own beside the worker slot. It publishes its whole list once, at
// its end, under its mutex, and clears `busy` while holding that mutex: a
// frame that sees the search idle also sees its list.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ol {

class AutoSearch {
public:
    using SearchFn =
        std::function<std::vector<std::string>(const std::string& startDir, const std::string& remembered)>;

    AutoSearch();  // ov::autoDetectDumps
    explicit AutoSearch(SearchFn search);
    // Waits for a running search (it cannot be interrupted).
    ~AutoSearch();
    AutoSearch(const AutoSearch&) = delete;
    AutoSearch& operator=(const AutoSearch&) = delete;

    // Refused (false) while a search runs; otherwise joins the previous
    // thread and searches from the launcher's folder and the copy imported
    // last (may be empty).
    bool start(const std::string& startDir, const std::string& remembered);

    bool busy() const { return busy_.load(); }

    // A copy of the list of the last finished search (empty before one).
    std::vector<std::string> candidates() const;

    // Waits for a running search.
    void shutdown();

private:
    SearchFn search_;
    std::thread thread_;
    std::atomic<bool> busy_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> candidates_;
};

}  // namespace ol
