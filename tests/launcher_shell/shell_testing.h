#pragma once
// Helpers of the launcher shell's tests: a gate that holds a worker task
// until the test opens it, polling with a generous limit, the stand-in game
// program, and a chosen home folder behind the user-folder seam.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "shell/user_folders.h"

namespace shelltest {

// Tasks wait at the gate until the test opens it; the test can wait until
// a task has arrived there.
class Gate {
public:
    void arriveAndWait() {
        std::unique_lock<std::mutex> lock(m_);
        ++arrived_;
        cv_.notify_all();
        cv_.wait(lock, [&] { return open_; });
    }
    // Blocks until `n` tasks have arrived in all; false after a minute.
    bool waitArrived(int n) {
        std::unique_lock<std::mutex> lock(m_);
        return cv_.wait_for(lock, std::chrono::minutes(1), [&] { return arrived_ >= n; });
    }
    void open() {
        std::lock_guard<std::mutex> lock(m_);
        open_ = true;
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    int arrived_ = 0;
    bool open_ = false;
};

// Polls `done` every 5 ms; false when it is still not true after `seconds`.
// The limit only guards against a hang: a loaded machine never meets it.
inline bool waitUntil(const std::function<bool()>& done, int seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The stand-in game program, built beside the test program.
std::string standinGame();

// Answers the user-folder queries from a table while it lives; folders not
// in the table are missing.
class UserFolders {
public:
    explicit UserFolders(std::map<ol::UserFolder, std::string> folders);
    ~UserFolders();
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;
};

}  // namespace shelltest
