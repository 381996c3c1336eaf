// The automatic search thread and its one-time publication of the list.
#include "shell/auto_search.h"

#include <SDL3/SDL_thread.h>

#include <utility>

#include "import/dump_scan.h"

namespace ol {

AutoSearch::AutoSearch() : AutoSearch(ov::autoDetectDumps) {}
AutoSearch::AutoSearch(SearchFn search) : search_(std::move(search)) {}
AutoSearch::~AutoSearch() { shutdown(); }

bool AutoSearch::start(const std::string& startDir, const std::string& remembered) {
    if (busy_.load()) return false;
    if (thread_.joinable()) thread_.join();
    busy_.store(true);
    thread_ = std::thread([this, startDir, remembered] {
        std::vector<std::string> found = search_(startDir, remembered);
        SDL_CleanupTLS();  // SDL's per-thread buffers of a thread SDL did not create
        std::lock_guard<std::mutex> lock(mutex_);
        candidates_ = std::move(found);
        busy_.store(false);
    });
    return true;
}

std::vector<std::string> AutoSearch::candidates() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return candidates_;
}

void AutoSearch::shutdown() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace ol
