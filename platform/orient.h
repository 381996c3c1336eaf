#pragma once
// The emulated phone's display orientation, in degrees as the game reports its
// screen rotation. The game always draws a portrait 320 x 480 picture; the
// orientation only decides how that picture is turned on the window.

namespace plat {

enum class Orient : int {
    Flipped = 0,      // landscape, turned the other way
    Portrait = 90,
    Landscape = 180,  // the default
};

// The game's screen rotation as an orientation: 0 stays 0, 90 stays 90,
// anything else is landscape.
constexpr Orient orientFromDegrees(int degrees) {
    return degrees == 0 ? Orient::Flipped : degrees == 90 ? Orient::Portrait : Orient::Landscape;
}

constexpr bool isPortrait(Orient o) { return o == Orient::Portrait; }

// Phone screen in device points (portrait, x right, y down).
inline constexpr int kDeviceW = 320;
inline constexpr int kDeviceH = 480;

}  // namespace plat
