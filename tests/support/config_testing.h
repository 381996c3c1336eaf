#pragma once
// Helpers for the config tests: SDL log capture and a data folder redirected
// into a temporary folder.
#include <string>
#include <vector>

#include <SDL3/SDL_log.h>

#include "support/paths.h"

namespace cfgtest {

// Collects every SDL log message while it lives, then restores the previous
// output function.
class LogCapture {
public:
    LogCapture() {
        SDL_GetLogOutputFunction(&prevFn_, &prevData_);
        SDL_SetLogOutputFunction(&LogCapture::out, this);
    }
    ~LogCapture() { SDL_SetLogOutputFunction(prevFn_, prevData_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

private:
    static void SDLCALL out(void* data, int, SDL_LogPriority, const char* message) {
        static_cast<LogCapture*>(data)->lines.emplace_back(message);
    }
    SDL_LogOutputFunction prevFn_ = nullptr;
    void* prevData_ = nullptr;
};

// Points ov::Paths' preference folder at `folder` (with a trailing '/') for
// the object's lifetime and forgets every cached path on both ends.
class DataDirAt {
public:
    explicit DataDirAt(const std::string& folder) {
        folder_() = folder;
        ov::paths_seam::setPrefPathQuery(&DataDirAt::answer);
        ov::paths_seam::resetForTests();
        ov::Paths::forcePortable(false);
    }
    ~DataDirAt() {
        ov::paths_seam::setPrefPathQuery(nullptr);
        ov::paths_seam::resetForTests();
    }
    DataDirAt(const DataDirAt&) = delete;
    DataDirAt& operator=(const DataDirAt&) = delete;

private:
    static std::string& folder_() {
        static std::string f;
        return f;
    }
    static ov::paths_seam::Answer answer() { return {true, folder_()}; }
};

}  // namespace cfgtest
