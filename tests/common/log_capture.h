#pragma once
// Collects the SDL log lines written while it lives, so tests can check what
// the code under test logged, then puts the previous output function back.
// Thread-safe: the audio thread may log too.
#include <SDL3/SDL_log.h>

#include <mutex>
#include <string>
#include <vector>

namespace ovtest {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line so far, in the order written.
    std::vector<std::string> lines() const;
    // Number of lines that contain `text`.
    int count(const std::string& text) const;
    bool contains(const std::string& text) const { return count(text) > 0; }
    void clear();

private:
    static void SDLCALL sink(void* self, int category, SDL_LogPriority priority, const char* message);

    SDL_LogOutputFunction prevFn_ = nullptr;
    void* prevData_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace ovtest
