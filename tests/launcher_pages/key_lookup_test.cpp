// Key names are looked up through the user's layout: the key code for the
// name first, then the physical key that produces it.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include "pages/key_lookup.h"
#include "pages/test_area.h"

namespace {

// A German layout in miniature: "Ö" names the key code ö, which sits where
// the US layout has its semicolon; y and z are swapped.
uint32_t germanKeyFromName(const char* name) {
    std::string n = name;
    if (n == "\xC3\x96") return 0xF6;
    if (n == "Z") return 'z';
    if (n == "Y") return 'y';
    return 0;
}
int germanScancode(uint32_t key) {
    switch (key) {
        case 0xF6: return SDL_SCANCODE_SEMICOLON;
        case 'z': return SDL_SCANCODE_Y;
        case 'y': return SDL_SCANCODE_Z;
        default: return 0;
    }
}

class GermanLayout : public ::testing::Test {
protected:
    void SetUp() override { ol::key_lookup_seam::set(germanKeyFromName, germanScancode, nullptr); }
    void TearDown() override { ol::key_lookup_seam::set(nullptr, nullptr, nullptr); }
};

TEST_F(GermanLayout, NamesFindTheirKeysOnTheUsersLayout) {
    EXPECT_EQ(ol::scancodeForKeyName("\xC3\x96"), SDL_SCANCODE_SEMICOLON);
    EXPECT_EQ(ol::scancodeForKeyName("Z"), SDL_SCANCODE_Y);
    EXPECT_EQ(ol::scancodeForKeyName(""), 0);
    EXPECT_EQ(ol::scancodeForKeyName("Nothing"), 0);
    // A scancode looked up by its name knows only the US positions.
    EXPECT_EQ(SDL_GetScancodeFromName("\xC3\x96"), SDL_SCANCODE_UNKNOWN);
    EXPECT_EQ(SDL_GetScancodeFromName("Z"), SDL_SCANCODE_Z);
}

TEST_F(GermanLayout, TestAreaKeysUseTheLayout) {
    ov::KeyboardCfg kb;
    kb.keys["touch"] = "\xC3\x96";
    kb.keys["spin_left"] = "Z";
    ol::TestKeys k = ol::testKeys(kb);
    EXPECT_EQ(k.touch, SDL_SCANCODE_SEMICOLON);
    EXPECT_EQ(k.spinLeft, SDL_SCANCODE_Y);
    EXPECT_EQ(k.spinRight, 0);  // "Right" is not in this miniature layout
}

struct RealCase {
    const char* name;
    int scancode;
};

// SDL's own layout answers for names every layout shares.
TEST(RealLayout, CommonKeys) {
    const RealCase cases[] = {
        {"Space", SDL_SCANCODE_SPACE}, {"Left", SDL_SCANCODE_LEFT},     {"Up", SDL_SCANCODE_UP},
        {"Return", SDL_SCANCODE_RETURN}, {"F5", SDL_SCANCODE_F5},       {"Keypad +", SDL_SCANCODE_KP_PLUS},
        {"", 0},                        {"no such key", 0},
    };
    for (const RealCase& c : cases) EXPECT_EQ(ol::scancodeForKeyName(c.name), c.scancode) << c.name;
    EXPECT_EQ(ol::keyNameOf(SDLK_LEFT), "Left");
}

}  // namespace
