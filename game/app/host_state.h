#pragma once
// The host's state for one run, shared by its start-up, loop and frame files.
// One instance (g_host), reset at the start of every run. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "game/app/host.h"
#include "game/app/host_options.h"
#include "game/app/host_rules.h"
#include "game/app/touch_delivery.h"
#include "support/config.h"

class NSTimer;

namespace host {

struct HostState {
    ov::Config cfg;                      // the settings in force
    HostOptions opts;
    std::string configPath;
    std::string assetsDir;
    std::unique_ptr<HostGame> app;       // the delegate; null until created
    double preview = 0.0;                // seconds; 0: not a preview run
    std::vector<ScriptedTap> script;
    TouchTable touches;
    int wantOrient = 180;
    bool running = true;
    bool urlOpened = false;
    RumbleWatch rumble;
    NSTimer* frameTimer = nullptr;
    NSTimer* tiltTimer = nullptr;
    const HostSeams* seams = nullptr;
};

extern HostState* g_host;

// Steps 1 to 11 of start-up: options, log, settings, the game files. Returns
// -1 to go on, else the exit code.
int startUp(int argc, const char* const* argv);

// The frame timer's tick, the tilt timer's tick and the URL hook.
void drawView();
void onAccelerometerTimer();
bool openUrlHook(const char* url);

// Log and error box for missing game files.
std::string missingFilesText(size_t missing, const std::string& folder);

}  // namespace host
