#pragma once
// Audio set-up shared by the sound-engine tests: SDL's audio subsystem on the
// dummy driver (unless the environment names another one), and an engine
// returned to its start state after each test.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "ios/sound/engine_detail.h"
#include "ios/sound_engine.h"

namespace iostest {

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIO_DRIVER, "dummy");
        ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
        ios::sound::detail::resetForTests();
        SoundEngineExt_setUserVolumes(1, 1, 1);
    }
    void TearDown() override {
        ios::sound::detail::resetForTests();
        ios::sound::detail::setDeviceListForTests(nullptr);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

}  // namespace iostest
