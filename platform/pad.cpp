#include "platform/pad.h"

#include <algorithm>
#include <string>

#include "platform/events.h"
#include "platform/platform.h"
#include "platform/window_math.h"

namespace plat {

input::AccelFilter g_accel;

// Also reached for the same controller more than once: SDL announces one
// plugged-in controller with two "added" events, and init opens the first one
// before those arrive. While a controller is open this does nothing.
void openPad(SDL_JoystickID id) {
    const ov::GamepadCfg& g = g_cfg.input.gamepad;
    if (g_pad || !g.enabled) return;
    if (!g.guid.empty() && g.guid != "auto") {
        char text[64] = {};
        SDL_GUIDToString(SDL_GetGamepadGUIDForID(id), text, sizeof text);
        if (g.guid != text) return;
    }
    SDL_Gamepad* pad = SDL_OpenGamepad(id);
    if (!pad) return;
    g_pad = pad;
    g_accel.reset();
    const char* name = SDL_GetGamepadName(pad);
    SDL_Log("platform: controller \"%s\"", name ? name : "?");
    if (g.motion_tilt) {
        if (SDL_GamepadHasSensor(pad, SDL_SENSOR_ACCEL) &&
            SDL_SetGamepadSensorEnabled(pad, SDL_SENSOR_ACCEL, true))
            SDL_Log("platform: motion tilt on (controller accelerometer)");
        else
            SDL_Log("platform: motion tilt requested, but the controller has no accelerometer");
    }
}

void closePad() {
    if (g_pad) SDL_CloseGamepad(g_pad);
    g_pad = nullptr;
    g_accel.reset();
}

void useGamepad(unsigned id) {
    closePad();
    openPad(SDL_JoystickID(id));
}

bool isOpenPad(SDL_JoystickID id) {
    return g_pad && SDL_GetGamepadID(g_pad) == id;
}

void readPad(input::PadState& pad, double dt) {
    if (!g_pad) return;
    pad.connected = true;
    for (int i = 0; i < SDL_GAMEPAD_AXIS_COUNT && i < 6; ++i)
        pad.axes[i] = float(SDL_GetGamepadAxis(g_pad, SDL_GamepadAxis(i))) / 32767.0f;
    for (int i = 0; i < SDL_GAMEPAD_BUTTON_COUNT && i < 32; ++i)
        pad.buttons[i] = SDL_GetGamepadButton(g_pad, SDL_GamepadButton(i));

    const ov::GamepadCfg& g = g_cfg.input.gamepad;
    if (!g.motion_tilt || !SDL_GamepadSensorEnabled(g_pad, SDL_SENSOR_ACCEL)) return;
    float a[3] = {0, 0, 0};
    if (!SDL_GetGamepadSensorData(g_pad, SDL_SENSOR_ACCEL, a, 3)) return;
    // Before its first report a sensor reads exactly zero: that is no gravity.
    if (a[0] == 0 && a[1] == 0 && a[2] == 0) return;
    // The way the player holds the phone is the configured orientation, not
    // the one the game currently shows.
    float phone[3];
    input::padAccelToPhone(a, orientFromSetting(g_cfg.game.orientation), g.motion_sensitivity, phone);
    g_accel.add(phone, dt);
}

bool motionAccel(double& x, double& y, double& z) {
    if (!g_cfg.input.gamepad.motion_tilt || !g_pad) return false;
    if (!g_accel.valid) return false;
    x = g_accel.value[0];
    y = g_accel.value[1];
    z = g_accel.value[2];
    return true;
}

void rumble(float low, float high, int ms) {
    if (!g_pad) return;
    float k = g_cfg.input.gamepad.rumble;
    if (!(k > 0)) return;
    k = std::min(k, 1.0f);
    SDL_RumbleGamepad(g_pad, input::rumbleLevel(low, k), input::rumbleLevel(high, k),
                      Uint32(std::max(ms, 0)));
}

}  // namespace plat
