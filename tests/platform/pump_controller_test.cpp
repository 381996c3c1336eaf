// Controllers through the event pump: SDL virtual gamepads plugged in and out,
// buttons, triggers, the accelerometer and rumble, as a player would use them.
#include "pump_fixture.h"

#include <cmath>
#include <vector>

namespace {

using plat::TouchEvent;

struct RumbleLog {
    std::vector<std::pair<Uint16, Uint16>> calls;
};

bool SDLCALL recordRumble(void* userdata, Uint16 low, Uint16 high) {
    static_cast<RumbleLog*>(userdata)->calls.emplace_back(low, high);
    return true;
}

class Controller : public pumptest::Pump {
protected:
    RumbleLog rumbleLog;
    SDL_JoystickID pad = 0;

    // Plugs in a virtual gamepad with all standard axes and buttons, an
    // accelerometer and rumble motors.
    SDL_JoystickID plug(const char* name = "Test Pad") {
        static const SDL_VirtualJoystickSensorDesc sensors[] = {{SDL_SENSOR_ACCEL, 100.0f}};
        SDL_VirtualJoystickDesc d;
        SDL_INIT_INTERFACE(&d);
        d.type = SDL_JOYSTICK_TYPE_GAMEPAD;
        d.naxes = SDL_GAMEPAD_AXIS_COUNT;
        d.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
        d.nsensors = 1;
        d.sensors = sensors;
        d.name = name;
        d.userdata = &rumbleLog;
        d.Rumble = recordRumble;
        SDL_JoystickID id = SDL_AttachVirtualJoystick(&d);
        EXPECT_NE(id, 0u) << SDL_GetError();
        return id;
    }

    // The opened controller's joystick, through which the test moves its
    // sticks and presses its buttons.
    static SDL_Joystick* joy() {
        return plat::g_pad ? SDL_GetGamepadJoystick(plat::g_pad) : nullptr;
    }
    static void press(SDL_GamepadButton b, bool down) {
        ASSERT_NE(joy(), nullptr);
        ASSERT_TRUE(SDL_SetJoystickVirtualButton(joy(), b, down));
    }
    static void axis(SDL_GamepadAxis a, Sint16 raw) {
        ASSERT_NE(joy(), nullptr);
        ASSERT_TRUE(SDL_SetJoystickVirtualAxis(joy(), a, raw));
    }
    static void accel(float x, float y, float z) {
        ASSERT_NE(joy(), nullptr);
        const float v[3] = {x, y, z};
        ASSERT_TRUE(SDL_SendJoystickVirtualSensorData(joy(), SDL_SENSOR_ACCEL, SDL_GetTicksNS(), v, 3));
    }
    // Starts with a controller plugged in after the window opened.
    void startWithPad() {
        start();
        pad = plug();
        pump();
        ASSERT_NE(plat::g_pad, nullptr);
    }
};

TEST_F(Controller, PluggedInPadOpensOnceAndKeepsItsHandle) {
    start();
    ASSERT_EQ(plat::g_pad, nullptr);
    pad = plug();
    pump();  // SDL announces the pad twice: the second announcement changes nothing
    ASSERT_NE(plat::g_pad, nullptr);
    SDL_Gamepad* first = plat::g_pad;
    EXPECT_EQ(SDL_GetGamepadID(first), pad);
    pump();
    EXPECT_EQ(plat::g_pad, first);
    // A second controller is not taken while one is open.
    SDL_JoystickID other = plug("Other Pad");
    pump();
    EXPECT_EQ(plat::g_pad, first);
    SDL_DetachVirtualJoystick(other);
    pump();
    EXPECT_EQ(plat::g_pad, first);  // its removal leaves ours alone
    SDL_DetachVirtualJoystick(pad);
    pump();
    EXPECT_EQ(plat::g_pad, nullptr);
}

TEST_F(Controller, GuidSettingPicksTheController) {
    cfg.input.gamepad.guid = "00000000000000000000000000000000";  // no such controller
    start();
    pad = plug();
    pump();
    EXPECT_EQ(plat::g_pad, nullptr);
    SDL_DetachVirtualJoystick(pad);
    pump();

    char text[64] = {};
    pad = plug();
    SDL_GUIDToString(SDL_GetGamepadGUIDForID(pad), text, sizeof text);
    plat::g_cfg.input.gamepad.guid = text;
    plat::useGamepad(pad);
    EXPECT_NE(plat::g_pad, nullptr);
}

TEST_F(Controller, DisabledControllersAreNotOpened) {
    cfg.input.gamepad.enabled = false;
    start();
    pad = plug();
    pump();
    EXPECT_EQ(plat::g_pad, nullptr);
}

TEST_F(Controller, TouchButtonPressesThePointer) {
    startWithPad();
    press(SDL_GAMEPAD_BUTTON_SOUTH, true);
    pump();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, plat::kTouchBegan);
    EXPECT_EQ(touches[0].id, 0);
    EXPECT_FLOAT_EQ(touches[0].x, 160);
    EXPECT_FLOAT_EQ(touches[0].y, 240);
    // The mouse cannot take finger 0 while the pointer holds it.
    mouseButton(true, 10, 10);
    pump();
    EXPECT_TRUE(touches.empty());
    mouseButton(false, 10, 10);
    press(SDL_GAMEPAD_BUTTON_SOUTH, false);
    pump();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, plat::kTouchEnded);
}

TEST_F(Controller, UnpluggedWhileTouchHeldLetsGoOfFingerZero) {
    startWithPad();
    press(SDL_GAMEPAD_BUTTON_SOUTH, true);
    pump();
    ASSERT_TRUE(plat::g_map.pointerPressed());
    SDL_DetachVirtualJoystick(pad);
    pump();
    EXPECT_EQ(plat::g_pad, nullptr);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, plat::kTouchEnded);
    EXPECT_EQ(touches[0].id, 0);
    EXPECT_FALSE(plat::g_map.pointerPressed());
    // The mouse works again, and so does the keyboard's touch key.
    mouseButton(true, 10, 10);
    mouseButton(false, 10, 10);
    key(SDLK_SPACE, true);
    pump();
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].phase, plat::kTouchBegan);
    EXPECT_EQ(touches[1].phase, plat::kTouchEnded);
    EXPECT_EQ(touches[2].phase, plat::kTouchBegan);
}

TEST_F(Controller, PauseButtonHeldGivesOnePause) {
    startWithPad();
    press(SDL_GAMEPAD_BUTTON_START, true);
    pump();
    EXPECT_TRUE(plat::takeHotkeys().pause);
    for (int i = 0; i < 5; ++i) pump();
    EXPECT_FALSE(plat::takeHotkeys().pause);
}

TEST_F(Controller, ShouldersTiltAndTriggersPinch) {
    startWithPad();
    press(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, true);
    pump();
    EXPECT_EQ(plat::takeHotkeys().tilt, 1);
    // A trigger reads (raw + 32768) / 2: raw 32767 is fully pressed.
    axis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 32767);
    pump();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, plat::kTouchBegan);
    EXPECT_FLOAT_EQ(plat::g_pinch.endHalf, 90);
}

TEST_F(Controller, TriggerJustBelowHalfDoesNotPress) {
    startWithPad();
    // (raw + 32768) / 2 / 32767 = 0.45
    axis(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, Sint16(std::lround(0.9 * 32767 - 32768)));
    pump();
    EXPECT_FALSE(plat::g_pinch.active);
    axis(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, Sint16(std::lround(1.2 * 32767 - 32768)));  // 0.6
    pump();
    EXPECT_TRUE(plat::g_pinch.active);
    EXPECT_FLOAT_EQ(plat::g_pinch.endHalf, 30);
}

TEST_F(Controller, LeftStickMovesThePointer) {
    startWithPad();
    axis(SDL_GAMEPAD_AXIS_LEFTX, 32767);
    pump();
    // 50 ms pass before the next pump, on the pump's own clock.
    plat::g_lastPump = plat::nowSeconds() - 0.05;
    pump();
    axis(SDL_GAMEPAD_AXIS_LEFTX, 0);
    pump();
    // Landscape: right on the screen is device +y.
    EXPECT_FLOAT_EQ(plat::g_map.pointerX(), 160);
    EXPECT_GT(plat::g_map.pointerY(), 240 + 5);
}

TEST_F(Controller, MotionTiltFiltersTheAccelerometer) {
    cfg.input.gamepad.motion_tilt = true;
    startWithPad();
    double x = 0, y = 0, z = 0;
    EXPECT_FALSE(plat::motionAccel(x, y, z));  // nothing read yet
    accel(0, 9.80665f, 0);                     // held upright
    pump();
    ASSERT_TRUE(plat::motionAccel(x, y, z));
    // The configured orientation is landscape: the phone on its side.
    EXPECT_NEAR(x, -0.995, 1e-3);
    EXPECT_NEAR(y, -0.0998, 1e-3);
    EXPECT_NEAR(z, 0, 1e-6);

    SDL_DetachVirtualJoystick(pad);
    pump();
    EXPECT_FALSE(plat::motionAccel(x, y, z));
}

TEST_F(Controller, MotionTiltOffReportsNothing) {
    startWithPad();
    accel(0, 9.80665f, 0);
    pump();
    double x, y, z;
    EXPECT_FALSE(plat::motionAccel(x, y, z));
}

TEST_F(Controller, RumbleScalesByTheSetting) {
    cfg.input.gamepad.rumble = 0.5f;
    startWithPad();
    plat::rumble(1.0f, 0.6f, 650);
    ASSERT_FALSE(rumbleLog.calls.empty());
    EXPECT_EQ(rumbleLog.calls.front().first, 32768);
    EXPECT_EQ(rumbleLog.calls.front().second, 19661);
}

TEST_F(Controller, RumbleOffOrWithoutPadDoesNothing) {
    startWithPad();  // the setting's default is 0
    plat::rumble(1.0f, 1.0f, 100);
    EXPECT_TRUE(rumbleLog.calls.empty());
    plat::g_cfg.input.gamepad.rumble = 1.0f;
    SDL_DetachVirtualJoystick(pad);
    pump();
    plat::rumble(1.0f, 1.0f, 100);
    EXPECT_TRUE(rumbleLog.calls.empty());
}

}  // namespace
