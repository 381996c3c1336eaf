#pragma once
// Shared by the game objects' tests: the playable stand-in copies, a listening
// sound object, a counted random generator, settings put back after a test,
// and one real GL window for everything that uploads or draws.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core.h"
#include "game/hiyoko.h"
#include "game/meteos.h"
#include "game/sound_tables.h"
#include "support/config.h"

namespace gametest {

// "plausible" or "golden": loads that stand-in copy as the assets folder and
// its executable's tables into the data window.
void useStandin(const std::string& kind);
std::string standinApp(const std::string& kind);  // ends with '/'

// Records which effects the game asks for; plays nothing.
class ListeningSfx : public CSfx {
public:
    int play(int n) override;
    int play_volume(int n, float volume) override;
    int play_position(int n, const Vec3& position) override;
    int play_position_volume(int n, const Vec3& position, float volume) override;
    int stop(int n, bool decay) override;
    bool isPlaying(int n) const override;

    int count(int n) const;
    std::vector<int> played;        // effect numbers in the order started
    std::vector<float> volumes;     // the volume of each start (1 when none given)
    bool looping[sound::kEffects] = {};
};

// Per-test state: seeds the generator, empties the timers, installs a
// listening sfx and default settings; everything goes back afterwards.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void setEnh(const ov::EnhancementsCfg& e);
    // Draws taken from ios_random since the seed (found by replaying the seed).
    long drawsSinceSeed() const;
    // A core after initParam, without pictures (no GL needed).
    CCore* bareCore();
    // A meteor field and a chick over `core`, without pictures (no GL needed).
    CMeteos* bareMeteos(CCore* core);
    CHiyoko* bareChick(CCore* core);
    // Runs ticks of the core until it is active (the gauge refill).
    void refill(CCore* core);

    static constexpr unsigned kSeed = 1234;
    ListeningSfx* listen = nullptr;
    std::vector<NSObject*> owned;
};

// One GL 2.1 context in a real 320 x 480 window (SDL's offscreen driver when
// there is no display), made current; shared by all GL tests of the program.
bool glContext();
// Reads the back buffer (top-down RGBA) and saves it for a person under
// <build>/test-pictures/<name>.png when a name is given.
struct Pixels {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};
Pixels readBack(const std::string& savedName = "");

}  // namespace gametest
