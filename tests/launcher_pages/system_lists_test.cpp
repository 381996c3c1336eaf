// The system lists through SDL: a virtual gamepad's name and GUID text, and
// the audio devices of SDL's dummy driver.
#include <gtest/gtest.h>

#include "pages/settings_rows.h"
#include "pages/system_lists.h"

namespace {

TEST(SystemLists, VirtualGamepadEntry) {
    ASSERT_TRUE(SDL_Init(SDL_INIT_GAMEPAD)) << SDL_GetError();
    SDL_VirtualJoystickDesc desc;
    SDL_INIT_INTERFACE(&desc);
    desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
    desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
    desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
    desc.name = "Test Pad";
    SDL_JoystickID id = SDL_AttachVirtualJoystick(&desc);
    ASSERT_NE(id, 0u) << SDL_GetError();
    SDL_Gamepad* pad = SDL_OpenGamepad(id);
    ASSERT_NE(pad, nullptr) << SDL_GetError();

    std::vector<ol::PadEntry> e = ol::padEntries({pad, pad});
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].name, SDL_GetGamepadName(pad));
    EXPECT_EQ(e[0].guid.size(), 32u);
    EXPECT_EQ(e[0].guid, e[1].guid);
    EXPECT_EQ(ol::controllerNames({pad}), std::vector<std::string>{SDL_GetGamepadName(pad)});

    // The controls tab's controller row over that list: stored GUID selects it.
    ol::PageLists l;
    l.gamepads = e;
    ov::Config cfg;
    const ol::SettingRow* row = ol::findRow("c.dev");
    ASSERT_NE(row, nullptr);
    row->choose(cfg, l, 1);
    EXPECT_EQ(cfg.input.gamepad.guid, e[0].guid);
    EXPECT_EQ(row->selected(cfg, l), 1);

    SDL_CloseGamepad(pad);
    SDL_DetachVirtualJoystick(id);
    SDL_QuitSubSystem(SDL_INIT_GAMEPAD);
}

TEST(SystemLists, AudioDevicesOfTheDummyDriver) {
    SDL_SetHint(SDL_HINT_AUDIO_DRIVER, "dummy");
    ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
    for (const std::string& n : ol::audioDeviceNames()) EXPECT_FALSE(n.empty());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EXPECT_TRUE(ol::audioDeviceNames().empty());  // no audio subsystem: no list
    SDL_ResetHint(SDL_HINT_AUDIO_DRIVER);
}

}  // namespace
