#pragma once
// The game program's host as a function: the command line, start-up with its
// exit codes, the main loop on the game clock and the orderly end. `main`
// passes the real clock, sleep, event source and message box; tests pass a
// virtual clock and scripted events and run the real host.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/app/host_game.h"
#include "platform/events.h"

namespace host {

struct HostSeams {
    // The clock in seconds and a sleep until a value of it.
    std::function<double()> now;
    std::function<void(double)> sleepUntil;
    // The event source: appends touches, false on a quit request.
    std::function<bool(std::vector<plat::TouchEvent>&)> pumpEvents;
    std::function<plat::Hotkeys()> takeHotkeys;
    std::function<bool()> windowFocused;
    // Shows an error box and returns when the user closed it.
    std::function<void(const std::string& title, const std::string& text)> errorBox;
    // Opens an address in the system browser.
    std::function<bool(const std::string& url)> openUrl;
    // Makes the game; null: the app delegate.
    std::function<std::unique_ptr<HostGame>()> makeGame;
    // Game-clock seconds after which the run ends as if the window was closed
    // (saving as a close does); negative: never.
    double quitAt = -1.0;
    // Called at the end of every loop pass with the game time (tests watch
    // the run with it); may be empty.
    std::function<void(double game, HostGame* game_)> afterPass;
};

// The real platform calls, SDL's message box and browser.
HostSeams realSeams();

// The whole program; returns the exit code (0 normal end, 1 platform failure,
// 2 game files missing, 3 invalid config.json from the launcher).
int runHost(int argc, const char* const* argv, const HostSeams& seams);

// Records a successful import in the config.json at `configPath`: a fresh
// load of that file, the source, whether every digest matched and the copy's
// version, then a save (which keeps a copy of a file it could not take in
// whole). A file that exists but cannot be used is left alone and nothing is
// recorded (false). The running settings stay.
bool recordImport(const std::string& configPath, const std::string& sourcePath, bool verified);

}  // namespace host
