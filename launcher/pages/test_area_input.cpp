// The test area's device reads: gamepad axes and buttons, keyboard state.
#include "test_area_input.h"

namespace ol {

TestInput readTestInput(SDL_Gamepad* pad, const ov::InputCfg& cfg, const bool* keyState, int numKeys,
                        uint64_t ticksNs) {
    TestInput in;
    in.ticksNs = ticksNs;
    if (pad) {
        in.hasPad = true;
        // The axes are read in the same order as TestInput::axes: left x, left y, right x, right
        // y, left trigger, right trigger.
        static const SDL_GamepadAxis kAxes[6] = {
            SDL_GAMEPAD_AXIS_LEFTX,  SDL_GAMEPAD_AXIS_LEFTY,        SDL_GAMEPAD_AXIS_RIGHTX,
            SDL_GAMEPAD_AXIS_RIGHTY, SDL_GAMEPAD_AXIS_LEFT_TRIGGER, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER};
        for (int i = 0; i < 6; ++i) in.axes[i] = SDL_GetGamepadAxis(pad, kAxes[i]);
        int b = testTouchButton(cfg.gamepad);
        // A -1 from testTouchButton means no pad button counts as touch, and the pad is not
        // queried.
        in.padTouchDown = b >= 0 && SDL_GetGamepadButton(pad, SDL_GamepadButton(b));
    }
    TestKeys k = testKeys(cfg.keyboard);
    // A scancode of 0 (missing or unknown key), a code outside the array or a null keyState all
    // read as not held, which keeps the index inside keyState.
    auto down = [&](int sc) { return keyState && sc > 0 && sc < numKeys && keyState[sc]; };
    in.keySpinRight = down(k.spinRight);
    in.keySpinLeft = down(k.spinLeft);
    in.keySpinDown = down(k.spinDown);
    in.keySpinUp = down(k.spinUp);
    in.keyTouch = down(k.touch);
    return in;
}

}  // namespace ol
