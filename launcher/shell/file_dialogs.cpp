// System file dialogs whose answers come back with the pick they were asked for.
#include "shell/file_dialogs.h"

#include <SDL3/SDL_error.h>
#include <SDL3/SDL_log.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace ol {

struct FileDialogs::Request {
    explicit Request(Pick p) : pick(p) {}
    const Pick pick;
    std::mutex mutex;
    bool answered = false;
    DialogAnswer answer;  // pick None: cancelled
};

namespace {

std::atomic<FileDialogs::ShowFn> gShow{nullptr};

void showWithSdl(const DialogOptions& opts, SDL_DialogFileCallback callback, void* userdata, SDL_Window* window) {
    // SDL copies the filters and the location before it returns.
    std::vector<SDL_DialogFileFilter> filters;
    for (const auto& f : opts.filters) filters.push_back({f.first.c_str(), f.second.c_str()});
    const char* location = opts.defaultLocation.empty() ? nullptr : opts.defaultLocation.c_str();
    switch (opts.kind) {
    case DialogOptions::Kind::OpenFile:
        SDL_ShowOpenFileDialog(callback, userdata, window, filters.data(), static_cast<int>(filters.size()),
                               location, false);
        break;
    case DialogOptions::Kind::OpenFolder: SDL_ShowOpenFolderDialog(callback, userdata, window, location, false); break;
    case DialogOptions::Kind::SaveFile:
        SDL_ShowSaveFileDialog(callback, userdata, window, filters.data(), static_cast<int>(filters.size()),
                               location);
        break;
    case DialogOptions::Kind::None: callback(userdata, nullptr, -1); break;
    }
}

// SDL calls this once per dialog, on any thread. It owns one reference to
// the request, handed over as the user data.
void SDLCALL onAnswer(void* userdata, const char* const* list, int /*filter*/) {
    auto* holder = static_cast<std::shared_ptr<FileDialogs::Request>*>(userdata);
    std::shared_ptr<FileDialogs::Request> request = std::move(*holder);
    delete holder;
    std::lock_guard<std::mutex> lock(request->mutex);
    request->answered = true;
    if (!list) {
        SDL_Log("launcher: the file dialog could not be shown: %s", SDL_GetError());
        request->answer = DialogAnswer{request->pick, "", true};
    } else if (!list[0] || !list[0][0]) {
        // Cancelled: zenity answers a cancel with one empty name.
        request->answer = DialogAnswer{};
    } else {
        request->answer = DialogAnswer{request->pick, list[0], false};
    }
}

}  // namespace

void FileDialogs::setShowFnForTests(ShowFn fn) { gShow.store(fn); }

bool FileDialogs::outstanding() const {
    if (!current_) return false;
    std::lock_guard<std::mutex> lock(current_->mutex);
    return !current_->answered;
}

bool FileDialogs::open(Pick pick, const std::string& dumpSource, SDL_Window* window) {
    if (pick == Pick::None) return false;
    if (current_) {
        std::lock_guard<std::mutex> lock(current_->mutex);
        if (!current_->answered) return false;
    }
    // An answered request that was not taken yet is replaced: the new dialog
    // was asked for after it, and its answer is the one the user waits for.
    current_ = std::make_shared<Request>(pick);
    auto* holder = new std::shared_ptr<Request>(current_);
    ShowFn show = gShow.load();
    // No lock is held here: SDL may call back at once, inside this call.
    (show ? show : showWithSdl)(dialogOptionsFor(pick, dumpSource), onAnswer, holder, window);
    return true;
}

std::optional<DialogAnswer> FileDialogs::take() {
    if (!current_) return std::nullopt;
    DialogAnswer answer;
    {
        std::lock_guard<std::mutex> lock(current_->mutex);
        if (!current_->answered) return std::nullopt;
        answer = std::move(current_->answer);
    }
    current_.reset();
    if (answer.pick == Pick::None) return std::nullopt;
    return answer;
}

}  // namespace ol
