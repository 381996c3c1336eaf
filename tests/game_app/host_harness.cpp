// The in-process host harness: virtual clock, scripted input, redirected folders.
#include "host_harness.h"

#include <filesystem>

#include "import/import.h"
#include "ios/data_window.h"
#include "ios/ns_timer.h"
#include "support/fileio.h"
#include "support/log.h"
#include "support/paths.h"

namespace apptest {

namespace {

// The path-query lambdas below capture nothing and read these two strings, so each newly built
// VirtualHost overwrites them and its own folders are the ones answered from then on.
std::string g_data, g_program;

// SDL log output callback: appends each message to the vector passed as user data, ignoring
// category and priority; a null message is stored as an empty line.
void SDLCALL collect(void* lines, int, SDL_LogPriority, const char* message) {
    static_cast<std::vector<std::string>*>(lines)->emplace_back(message ? message : "");
}

}  // namespace

std::string standinIpa() { return ovtest::fixtureDir() + "standin/good/orvanta.ipa"; }

void putAssets(const std::string& folder) { putAssetsFrom(standinIpa(), folder); }

// ASSERT_TRUE inside a void helper fails the calling test with the import report's message and
// returns at once, so a test goes on only with a completed import.
void putAssetsFrom(const std::string& source, const std::string& folder) {
    const ov::ImportReport r = ov::importDump(source, folder);
    ASSERT_TRUE(r.ok) << r.message;
}

std::string goldenApp() { return ovtest::fixtureDir() + "game_standin/golden/orvanta.app"; }

// Only these four settings differ from a default Config; everything else keeps its default value.
ov::Config quickRunConfig(int seed) {
    ov::Config cfg;
    cfg.enhancements.fixed_seed = seed;
    cfg.display.render = "original";
    cfg.display.window_scale = 1;
    cfg.display.msaa = 0;
    return cfg;
}

// Substring search over every line: an empty vector gives false, and an empty part matches as soon
// as there is one line.
bool contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// The folders exist and the globals hold them before the path queries are installed and the path
// cache is reset, so the first lookup afterwards already answers with the temporary folders.
VirtualHost::VirtualHost() {
    data_ = tmp_ / "data/";
    program_ = tmp_ / "program/";
    ov::makeDirs(data_);
    ov::makeDirs(program_);
    g_data = data_;
    g_program = program_;
    ov::paths_seam::setPrefPathQuery([] { return ov::paths_seam::Answer{true, g_data}; });
    ov::paths_seam::setBasePathQuery([] { return ov::paths_seam::Answer{true, g_program}; });
    ov::paths_seam::resetForTests();
    ov::log_detail::resetForTests();
    ios::detail::resetRunLoopForTests();
#ifndef _WIN32
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
#endif
    SDL_SetHint(SDL_HINT_AUDIO_DRIVER, "dummy");

    seams.now = [this] { return clock; };
    // A sleep always moves the clock on a little, as real time does: a
    // deadline rounded onto the current value must not stall the loop.
    seams.sleepUntil = [this](double t) { clock = t > clock + 1e-6 ? t : clock + 1e-6; };
    // Virtual time starts at the first pump. All entries due by then are delivered in script order
    // within one pump. A nonzero tilt replaces an earlier one, while pause and screenshot are
    // OR-ed until taken. Each entry's stall is added after it is delivered, and `since` is not
    // recomputed, so an entry at 0.5 with stall 2 moves the clock 2 s without making later entries
    // due in the same pump.
    seams.pumpEvents = [this](std::vector<plat::TouchEvent>& out) {
        if (!started_) {
            started_ = true;
            virtualStart = clock;
        }
        const double since = clock - virtualStart;
        while (next_ < script.size() && script[next_].at <= since) {
            const ScriptedInput& s = script[next_++];
            out.insert(out.end(), s.touches.begin(), s.touches.end());
            if (s.hot.tilt) pending_.tilt = s.hot.tilt;
            pending_.pause = pending_.pause || s.hot.pause;
            pending_.screenshot = pending_.screenshot || s.hot.screenshot;
            if (s.setFocus) focused_ = s.focused;
            clock += s.stall;
        }
        return !quitNow;
    };
    // Hands over the hotkeys gathered since the last call and clears them, so each press reaches
    // the host once.
    seams.takeHotkeys = [this] {
        const plat::Hotkeys h = pending_;
        pending_ = {};
        return h;
    };
    seams.windowFocused = [this] { return focused_; };
    seams.errorBox = [this](const std::string& t, const std::string& x) { boxes.emplace_back(t, x); };
    // Records the address and reports success without opening anything.
    seams.openUrl = [this](const std::string& url) {
        opened.push_back(url);
        return true;
    };
}

// The path queries are removed before the cache is reset, so no later lookup in the process reads
// this host's freed folders.
VirtualHost::~VirtualHost() {
    ov::log_detail::resetForTests();
    ov::paths_seam::setPrefPathQuery(nullptr);
    ov::paths_seam::setBasePathQuery(nullptr);
    ov::paths_seam::resetForTests();
    ios::detail::resetRunLoopForTests();
}

// The pointers in argv point into `text`, which outlives the runHost call.
int VirtualHost::run(const std::vector<std::string>& args) {
    std::vector<std::string> text{"orvanta"};
    text.insert(text.end(), args.begin(), args.end());
    std::vector<const char*> argv;
    for (const auto& s : text) argv.push_back(s.c_str());
    SDL_LogOutputFunction prevFn = nullptr;
    void* prevData = nullptr;
    // The previous SDL log output is saved here and restored once the run ends, so only this run's
    // lines land in `log`.
    SDL_GetLogOutputFunction(&prevFn, &prevData);
    log.clear();
    SDL_SetLogOutputFunction(collect, &log);
    // Per-run input state is reset so one VirtualHost can run several times; `script`, `boxes`,
    // `opened` and `clock` are not cleared here.
    next_ = 0;
    started_ = false;
    quitNow = false;
    // Each run starts as a fresh process would: no timers of an earlier run,
    // the clock at 0 and the game's start-up tick counter zero.
    ios::detail::resetRunLoopForTests();
    // Written only when OVDATA returns a non-null pointer.
    if (auto* counter = static_cast<int32_t*>(OVDATA(0x21920))) *counter = 0;
    const int code = host::runHost(static_cast<int>(argv.size()), argv.data(), seams);
    ov::log_detail::resetForTests();
    SDL_SetLogOutputFunction(prevFn, prevData);
    return code;
}

}  // namespace apptest
