// The page driver of the pages' tests.
#include "page_driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include <SDL3/SDL.h>

#include "saves/save_store.h"
#include "shell/game_process.h"
#include "shell/program_names.h"
#include "saves/save_words.h"
#include "support/fileio.h"
#include "support/paths.h"
#include "ui/Theme.h"

namespace pagetest {

namespace {
std::string gDataDir;
std::string gExeDir;
std::atomic<int> gStarts{0};
std::atomic<bool> gRunEnds{false};
std::atomic<int> gExitCode{0};

SDL_Process* standInSpawn(const char* const*) {
    ++gStarts;
    return reinterpret_cast<SDL_Process*>(uintptr_t(0x1000));
}
// Blocks the caller, polling every millisecond, until end() raises the flag, then reports the code
// end() stored.
bool standInWait(SDL_Process*, int* code) {
    while (!gRunEnds) SDL_Delay(1);
    *code = gExitCode;
    return true;
}
void standInDestroy(SDL_Process*) {}
}

// Fresh configuration, graphics, UI, input and theme globals keep state from leaking out of an
// earlier driver; the application is made only once these and the data folder are in place.
PageDriver::PageDriver() {
    gDataDir = data.path();
    ov::paths_seam::resetForTests();
    ov::paths_seam::setPrefPathQuery([] { return ov::paths_seam::Answer{true, gDataDir}; });
    ov::Config::get() = ov::Config{};
    oui::gfx() = oui::Gfx{};
    oui::gfx().setBackend(&backend);
    oui::gfx().setHeadlessSize(960, 640);
    oui::ui() = oui::UI{};
    oui::input() = oui::Input{};
    oui::theme() = oui::Theme{};
    oui::Theme& t = oui::theme();
    t.load("", ovtest::sourceDir() + "res/fonts/");
    t.fallback = true;
    // Each sound the theme plays is recorded for count().
    t.soundHook = [this](const std::string& f) { sounds.push_back(f); };
    app = new ol::App();
}

// The sound hook captures this driver, so it is cleared before the theme is replaced; the backend
// is detached because it is a member that dies with the driver.
PageDriver::~PageDriver() {
    delete app;
    oui::theme().soundHook = nullptr;
    oui::theme() = oui::Theme{};
    oui::gfx().setBackend(nullptr);
    ov::Config::get() = ov::Config{};
    ov::paths_seam::setPrefPathQuery(nullptr);
    ov::paths_seam::resetForTests();
}

void PageDriver::frame(Page draw, std::initializer_list<oui::Action> actions, const std::string& focus, double dt) {
    step([&] { (app->*draw)(page); }, actions, focus, dt, false);
}

void PageDriver::frame(Frame whole, std::initializer_list<oui::Action> actions, const std::string& focus, double dt) {
    step(
        [&] {
            (app->*whole)();
            oui::ui().drawEffects();
            app->overlays();
        },
        actions, focus, dt, true);
}

// Events go in before the raw keys, and both lists are emptied so they reach one frame only.
void PageDriver::step(const std::function<void()>& draw, std::initializer_list<oui::Action> actions,
                      const std::string& focus, double dt, bool takeFocusRequest) {
    oui::Input& in = oui::input();
    in.beginFrame();
    for (const SDL_Event& e : events) in.handle(e);
    events.clear();
    for (SDL_Keycode k : keys) in.keys.insert(k);
    keys.clear();
    for (oui::Action a : actions) in.flag(a) = true;
    in.endFrame(time);
    app->now = time;
    oui::gfx().begin();
    oui::ui().beginFrame(time);
    // A focus passed in by the test is applied after the application's pending request, so it wins
    // when both are set.
    if (takeFocusRequest && !app->focusRequest.empty()) {
        oui::ui().focus(app->focusRequest);
        app->focusRequest.clear();
    }
    if (!focus.empty()) oui::ui().focus(focus);
    draw();
    oui::ui().endFrame();
    // The clock advances only after drawing, so time added by a test before a frame is the time
    // that frame sees.
    time += dt;
}

// Focus takes a frame of its own before the actions fire on the focused item.
void PageDriver::act(Page page, const std::string& id, std::initializer_list<oui::Action> actions) {
    frame(page, {}, id);
    frame(page, actions, id);
}

// A failed load fails the test with the loader's error, yet the configuration is still returned.
ov::Config PageDriver::stored() const {
    ov::Config c;
    std::string error;
    EXPECT_TRUE(c.load("", &error)) << error;
    return c;
}

bool PageDriver::configExists() const { return ov::fileExists(ov::Paths::configFile()); }

int PageDriver::count(const std::string& sound) const {
    int n = 0;
    // Matching is by substring, so a fragment counts every recorded sound name that contains it.
    for (const std::string& s : sounds) n += s.find(sound) != std::string::npos;
    return n;
}

StandInGame::StandInGame() {
    gExeDir = folder_.path();
    gStarts = 0;
    gRunEnds = false;
    ov::paths_seam::setBasePathQuery([] { return ov::paths_seam::Answer{true, gExeDir}; });
    ov::paths_seam::resetForTests();
    ovtest::writeText(gExeDir + ol::gameProgramName(), "stand-in");
    ol::GameProcess::setOpsForTests({standInSpawn, standInWait, standInDestroy});
}

StandInGame::~StandInGame() {
    // Releases any wait still blocked before the watchers are awaited.
    end();
    // A watcher still in the stand-in wait when the next stand-in clears the end flag would
    // wait for ever.
    EXPECT_TRUE(waitUntil([] { return ol::GameProcess::watchersAlive() == 0; })) << "a run's watcher never ended";
    ol::GameProcess::setOpsForTests({});
    ov::paths_seam::setBasePathQuery(nullptr);
    ov::paths_seam::resetForTests();
}

int StandInGame::starts() const { return gStarts; }

void StandInGame::end(int code) {
    // The code is stored before the flag, so a wait that sees the flag reads this run's code.
    gExitCode = code;
    gRunEnds = true;
}

bool waitUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // done is asked first, so a condition that already holds returns true at once.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        SDL_Delay(1);
    }
    return true;
}

std::vector<uint8_t> saveImage(int32_t last, int32_t best, bool suspended) {
    using namespace ov::save_words;
    // Scores are stored as their 32-bit patterns, so a negative score keeps its bits; every other
    // byte stays zero.
    std::vector<uint8_t> b(kSize, 0);
    setU32(b, kScore, uint32_t(last));
    setU32(b, kHiscore, uint32_t(best));
    setU32(b, kContinue, suspended ? 1u : 0u);
    if (suspended) {
        setU32(b, kCoreLevel, 7);
        setF32(b, kCoreAxis + 1, 1.0f);  // a run the game can play on spins about y
    }
    return b;
}

void writeSave(const std::vector<uint8_t>& bytes) {
    const std::string p = ov::SaveStore::path();
    // The save's parent folder is made first so the write does not rely on it existing.
    ov::makeDirs(ov::fromFsPath(ov::fsPath(p).parent_path()));
    ovtest::writeBytes(p, bytes);
}

}  // namespace pagetest
