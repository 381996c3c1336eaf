// The game program's run: the platform, sound and game brought up after the
// start-up checks, the main loop on the game clock, and the orderly end that
// writes the save.
#include <SDL3/SDL.h>

#include <algorithm>
#include <ctime>

#include "game/app/game_clock.h"
#include "game/app/host_state.h"
#include "ios/apple_random.h"
#include "ios/foundation.h"
#include "ios/ns_timer.h"
#include "ios/sound_engine.h"
#include "platform/gles/enhancements.h"
#include "platform/gles/shims.h"
#include "platform/platform.h"
#include "support/fileio.h"
#include "support/paths.h"

namespace host {

// Points at runHost's local state only for the length of one run; the timer callbacks and hooks
// reach the state through it.
HostState* g_host = nullptr;

namespace {

void onExit(int) {
    SoundEngineExt_close();
    plat::shutdown();
}

// Sets a 320x480 viewport and scissor on the game framebuffer; run calls it before launch and
// again before setView.
void gameViewport() {
    plat::bindGameFramebuffer();
    gles1::Viewport(0, 0, 320, 480);
    gles1::Scissor(0, 0, 320, 480);
}

void takeScreenshot() {
    const std::string folder = ov::Paths::data("screenshots/");
    ov::makeDirs(folder);
    // A unique name per shot: two in the same second get "_2", "_3", ...
    const std::string path = plat::screenshotPath(folder, static_cast<long long>(std::time(nullptr)));
    std::string error;
    // A failed save is only logged and does not stop the run.
    if (!plat::saveFramePNG(path, false, &error)) SDL_Log("screenshot: %s", error.c_str());
}

void lifecycle(bool active) {
    HostGame* app = g_host->app.get();
    if (!app) return;
    if (active) {
        NSLog("applicationDidBecomeActive");
        app->resume();
    } else {
        NSLog("applicationWillResignActive");
        app->pause();
    }
}

void handleHotkeys(const plat::Hotkeys& hot) {
    HostState& h = *g_host;
    if (hot.tilt != 0) h.wantOrient = stepWantOrient(h.wantOrient, hot.tilt);
    // isPaused above 0 resumes, 0 pauses, and a negative value does nothing.
    if (hot.pause && h.app) {
        const int p = h.app->isPaused();
        if (p > 0)
            lifecycle(true);
        else if (p == 0)
            lifecycle(false);
    }
    if (hot.screenshot) takeScreenshot();
}

void followFocus(bool focused) {
    HostState& h = *g_host;
    // Pausing follows focus only when the setting is on. Muting always follows focus: gaining
    // focus unmutes, and losing it mutes according to mute_in_background.
    if (h.cfg.game.pause_in_background) lifecycle(focused);
    SoundEngineExt_setMuted(focused ? false : h.cfg.audio.mute_in_background);
}

void mainLoop() {
    HostState& h = *g_host;
    const HostSeams& s = *h.seams;
    // The preview's tap is queued once, after launch, so startButton reads the built game.
    if (h.preview > 0) {
        float sx = 0, sy = 0;
        const bool have = h.app && h.app->startButton(sx, sy);
        h.script.push_back(startTap(have, sx, sy));
    }
    // Starts at loop entry, so game time 0 is the moment the loop begins.
    GameClock clock(s.now());
    bool prevFocused = true;
    std::vector<plat::TouchEvent> events;
    while (h.running) {
        events.clear();
        if (!s.pumpEvents(events)) break;
        handleHotkeys(s.takeHotkeys());

        const bool focused = s.windowFocused();
        // prevFocused starts true, so a window that lacks focus on the first pass still triggers
        // followFocus.
        if (focused != prevFocused) followFocus(focused);

        const double game = clock.advance(s.now());
        // The time limits are checked before touches and timers, so the pass that reaches a limit
        // fires no timers.
        if (h.preview > 0 && game >= h.preview) break;
        if (s.quitAt >= 0 && game >= s.quitAt) break;

        stepScript(h.script, game, events);
        if (h.app) h.touches.deliver(events, *h.app);

        // Fires every timer due by `game`, including the frame and tilt timers.
        ios::runTimersUntil(game);
        if (s.afterPass) s.afterPass(game, h.app.get());
        // openUrlHook, run from a timer, or afterPass may have cleared running.
        if (!h.running) break;
        // Sleeps until the earlier of 5 ms of game time ahead or the next timer, in wall time. For
        // example, at game 1.000 with a timer due at 1.020, it sleeps until the wall time of
        // 1.005.
        s.sleepUntil(clock.wallAt(std::min(game + 0.005, ios::nextTimerFireDate())));
        prevFocused = focused;
    }
}

void finish() {
    HostState& h = *g_host;
    NSLog("applicationWillTerminate");
    // A preview run never saves; a failed save is logged, and the previous file stays in place.
    if (h.app && h.preview <= 0 && !h.app->save())
        SDL_Log("save: the game could not be saved to %s; the previous save file is kept",
                h.app->savePath().c_str());
    // The timers are invalidated before sound and the platform close.
    if (h.frameTimer) h.frameTimer->invalidate();
    if (h.tiltTimer) h.tiltTimer->invalidate();
    SoundEngineExt_close();
    plat::shutdown();
}

int run(int argc, const char* const* argv) {
    HostState& h = *g_host;
    const int early = startUp(argc, argv);
    // startUp returns an exit code of 0 or more to end early; a negative value means carry on.
    if (early >= 0) return early;

    // 12-13: the platform.
    if (!plat::init(h.cfg)) {
        const std::string why = SDL_GetError();
        if (h.seams->errorBox) h.seams->errorBox("Orvanta", why);
        return 1;
    }
    h.wantOrient = static_cast<int>(plat::displayOrientation());

    // 14-16: sound, hooks, random numbers.
    SoundEngineExt_open(h.cfg.audio.device.c_str());
    SoundEngineExt_setUserVolumes(h.cfg.audio.master, h.cfg.audio.music, h.cfg.audio.sfx);
    ios_setExitHook(onExit);
    ios_setOpenURLHook(openUrlHook);
    const int32_t fixed = h.cfg.enhancements.fixed_seed;
    // Uses the fixed seed when it is nonzero, and otherwise the low 32 bits of the performance
    // counter.
    ios_srandom(fixed != 0 ? static_cast<unsigned>(fixed)
                           : static_cast<unsigned>(SDL_GetPerformanceCounter() & 0xFFFFFFFFu));

    // 17-18: the game.
    gameViewport();
    // Without makeGame, app stays null and the loop still runs, with no game.
    h.app = h.seams->makeGame ? h.seams->makeGame() : nullptr;
    if (h.app) h.app->launch();

    // 19-20: the frame and tilt timers.
    const double frame = static_cast<double>(enh().slow_motion ? 0.05f : 1.0f / 30.0f);
    h.frameTimer = NSTimer::scheduledTimerWithTimeInterval(frame, [] { drawView(); }, true);
    h.tiltTimer = NSTimer::scheduledTimerWithTimeInterval(0.1, [] { onAccelerometerTimer(); }, true);

    // 21-22: active, and a first frame at once.
    lifecycle(true);
    gameViewport();
    if (h.app) h.app->setView();
    // Draws a first frame at once instead of waiting for the first tick of the frame timer.
    drawView();
    SDL_Log("host: first frame after %.0f ms", static_cast<double>(SDL_GetTicks()));

    // 23-24
    mainLoop();
    finish();
    return 0;
}

}  // namespace

int runHost(int argc, const char* const* argv, const HostSeams& seams) {
    // The state lives on this stack frame; g_host points to it only while run executes.
    HostState state;
    state.seams = &seams;
    g_host = &state;
    const int code = run(argc, argv);
    // Clears the hooks before g_host goes null, so no hook is left set after the run has ended.
    ios_setOpenURLHook(nullptr);
    ios_setExitHook(nullptr);
    g_host = nullptr;
    return code;
}

}  // namespace host
