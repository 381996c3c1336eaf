/*
 * Replaces SDL's log output with a sink that appends each message under a mutex, and restores the
 * previous function and its data when destroyed.
 */
#include "log_capture.h"

namespace ovtest {

LogCapture::LogCapture() {
    SDL_GetLogOutputFunction(&prevFn_, &prevData_);
    SDL_SetLogOutputFunction(&LogCapture::sink, this);
}

LogCapture::~LogCapture() { SDL_SetLogOutputFunction(prevFn_, prevData_); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

int LogCapture::count(const std::string& text) const {
    int n = 0;
    // It scans a copy returned by lines(), so the mutex is not held during the search.
    for (const auto& l : lines())
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

void SDLCALL LogCapture::sink(void* self, int, SDL_LogPriority, const char* message) {
    auto* me = static_cast<LogCapture*>(self);
    std::lock_guard<std::mutex> lock(me->mutex_);
    // A null message is stored as an empty line.
    me->lines_.emplace_back(message ? message : "");
}

}  // namespace ovtest
