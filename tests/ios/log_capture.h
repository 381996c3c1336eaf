#pragma once
// Collects the SDL log lines written while it lives, so tests can check what
// the runtime logged. Thread-safe: the audio thread may log too.
#include <SDL3/SDL.h>

#include <mutex>
#include <string>
#include <vector>

namespace iostest {

class LogCapture {
public:
    LogCapture() {
        SDL_GetLogOutputFunction(&prevFn_, &prevData_);
        SDL_SetLogOutputFunction(&LogCapture::sink, this);
    }
    ~LogCapture() { SDL_SetLogOutputFunction(prevFn_, prevData_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    // Number of lines that contain `text`.
    int count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    bool contains(const std::string& text) const { return count(text) > 0; }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

private:
    static void SDLCALL sink(void* self, int, SDL_LogPriority, const char* message) {
        auto* me = static_cast<LogCapture*>(self);
        std::lock_guard<std::mutex> lock(me->mutex_);
        me->lines_.emplace_back(message ? message : "");
    }
    SDL_LogOutputFunction prevFn_ = nullptr;
    void* prevData_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace iostest
