// Test support for the game objects: stand-in copies, a listening sfx, counted draws, a GL window.
#include "game_env.h"

#include <SDL3/SDL_opengl.h>

#include <cstdlib>
// Static, so no other library of the program can clash with this copy.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "game/game_globals.h"
#include "ios/apple_random.h"
#include "ios/data_window.h"
#include "ios/foundation.h"
#include "ios/ns_timer.h"
#include "platform/gles/enhancements.h"
#include "support/fileio.h"
#include "testkit.h"

namespace gametest {

// kind names a folder under the fixtures' game_standin, and the path ends with '/'.
std::string standinApp(const std::string& kind) { return ovtest::fixtureDir() + "game_standin/" + kind + "/orvanta.app/"; }

void useStandin(const std::string& kind) {
    ios::setOverrideDir("");
    ios::setAssetsDir(standinApp(kind));
    ASSERT_TRUE(ios::executableDataLoaded());
}

// Every start is recorded with a volume of 1. The alarm is marked as looping, so isPlaying(kAlarm)
// stays true until stop is called for it.
int ListeningSfx::play(int n) {
    played.push_back(n);
    volumes.push_back(1.0f);
    if (n == sound::kAlarm) looping[n] = true;
    return 0;
}
// The volume just pushed by play is overwritten, so volumes keeps one entry per entry of played.
int ListeningSfx::play_volume(int n, float v) {
    play(n);
    volumes.back() = v;
    return 0;
}
int ListeningSfx::play_position(int n, const Vec3&) { return play(n); }
int ListeningSfx::play_position_volume(int n, const Vec3&, float v) { return play_volume(n, v); }
// The decay flag is ignored and numbers out of range are skipped; the played history is kept.
int ListeningSfx::stop(int n, bool) {
    if (n >= 0 && n < sound::kEffects) looping[n] = false;
    return 0;
}
bool ListeningSfx::isPlaying(int n) const { return n >= 0 && n < sound::kEffects && looping[n]; }
int ListeningSfx::count(int n) const {
    int c = 0;
    for (int p : played) c += p == n;
    return c;
}

void GameTest::SetUp() {
    useStandin("golden");
    ios::detail::resetRunLoopForTests();
    apple_srandom(kSeed);
    setEnhancements(ov::EnhancementsCfg{});
    listen = new ListeningSfx();
    sfx = listen;
}

// Objects are released in reverse order of creation, so a meteor field or chick made over a core
// goes before that core. sfx is cleared before listen is deleted.
void GameTest::TearDown() {
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) (*it)->release();
    owned.clear();
    sfx = nullptr;
    delete listen;
    listen = nullptr;
    ios::detail::resetRunLoopForTests();
    setEnhancements(ov::EnhancementsCfg{});
}

void GameTest::setEnh(const ov::EnhancementsCfg& e) { setEnhancements(e); }

// Takes one value, then replays a fresh generator from kSeed until it yields that value; n is the
// number of draws before it, which is the number already made. For example, after 3 draws the
// probe reads the 4th value and n is 3. The global generator is then reseeded and advanced n
// times. The search stops after 100000000 draws.
long GameTest::drawsSinceSeed() const {
    const long next = ios_random();
    ios::AppleRandom g;
    ios::appleSeed(g, kSeed);
    long n = 0;
    while (static_cast<long>(ios::appleNext(g)) != next && n < 100000000) ++n;
    // Put the global generator back where it was: one draw past the count.
    apple_srandom(kSeed);
    for (long i = 0; i < n; ++i) (void)ios_random();
    return n;
}

// The ripples are created before initParam, and the core is added to owned so that TearDown
// releases it.
CCore* GameTest::bareCore() {
    auto* core = new CCore();
    for (auto& r : core->ripples) r = (new CRipple())->init();
    core->initParam();
    owned.push_back(core);
    return core;
}

// The core is set before each meteor's init and before initParam.
CMeteos* GameTest::bareMeteos(CCore* core) {
    auto* m = new CMeteos();
    m->core = core;
    for (auto& one : m->meteo) one = (new CMeteoOne())->init(core);
    m->initParam();
    owned.push_back(m);
    return m;
}

CHiyoko* GameTest::bareChick(CCore* core) {
    auto* h = new CHiyoko();
    h->core = core;
    for (auto& f : h->feathers) f = new CFeather();
    h->initParam();
    owned.push_back(h);
    return h;
}

// At most 40 ticks (the refill takes 25), so a core that never becomes active cannot hang a test.
void GameTest::refill(CCore* core) {
    for (int i = 0; i < 40 && !core->isActive(); ++i) core->calc();
}

namespace {
// One window and one context for the whole test program, created on the first glContext call.
SDL_Window* g_window = nullptr;
SDL_GLContext g_context = nullptr;

// The software GL driver keeps a thread per core while a context lives; ending
// it with the tests, not at exit, leaves the leak checker one thread to stop.
class CloseGlContext : public ::testing::Environment {
public:
    // Runs once, after all tests; the video subsystem is shut down only if something was opened.
    void TearDown() override {
        if (g_context) SDL_GL_DestroyContext(g_context);
        if (g_window) SDL_DestroyWindow(g_window);
        if (g_context || g_window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        g_context = nullptr;
        g_window = nullptr;
    }
};
[[maybe_unused]] ::testing::Environment* const kCloseGlContext =
    ::testing::AddGlobalTestEnvironment(new CloseGlContext);
}  // namespace

// Later calls only make the existing context current. Without a display or a chosen driver, SDL's
// offscreen driver is used so the tests can run headless. SDL3 calls return false on failure.
bool glContext() {
    if (g_context) return SDL_GL_MakeCurrent(g_window, g_context);
#ifndef _WIN32
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !SDL_GetHint(SDL_HINT_VIDEO_DRIVER))
        SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
#endif
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    g_window = SDL_CreateWindow("game objects", 320, 480, SDL_WINDOW_OPENGL);
    if (!g_window) return false;
    g_context = SDL_GL_CreateContext(g_window);
    return g_context && SDL_GL_MakeCurrent(g_window, g_context);
}

// glReadPixels returns rows from the bottom up; the loop copies row h - 1 - y into row y, so row 0
// is the top, as Pixels::at expects. A pack alignment of 1 makes each row exactly w × 4 bytes.
Pixels readBack(const std::string& savedName) {
    Pixels p;
    p.w = 320;
    p.h = 480;
    std::vector<unsigned char> up(static_cast<size_t>(p.w) * p.h * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, p.w, p.h, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
    p.rgba.resize(up.size());
    for (int y = 0; y < p.h; ++y)
        std::copy_n(up.data() + static_cast<size_t>(p.h - 1 - y) * p.w * 4, p.w * 4,
                    p.rgba.data() + static_cast<size_t>(y) * p.w * 4);
    if (!savedName.empty()) {
        const std::string dir = ovtest::buildDir() + "test-pictures/";
        ov::makeDirs(dir);
        stbi_write_png((dir + savedName + ".png").c_str(), p.w, p.h, 4, p.rgba.data(), p.w * 4);
    }
    return p;
}

}  // namespace gametest
