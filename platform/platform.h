#pragma once
// The platform layer as the game host sees it: the one window with its OpenGL
// context and offscreen targets, presentation, screenshots and timing.
// Everything here runs on the main thread; the GL calls need the context
// current (plat::init makes it so). The event pump's part is platform/events.h,
// included at the end.
#include <string>
#include <utility>
#include <vector>

#include "platform/orient.h"
#include "platform/present_math.h"

struct SDL_Window;

namespace ov {
class Config;
}

namespace plat {

// [SECTION] Window, context and render targets

// Opens the window and its GL context, chooses the render scale and
// multisampling, creates the offscreen targets and opens the first accepted
// controller. Returns false (after logging why) when any of these fails; what
// was created stays in place and the caller ends the program.
bool init(const ov::Config& cfg);

// Closes the controller, deletes the targets, destroys context and window and
// quits SDL. Safe to call when init never ran.
void shutdown();

// The window (the host swaps it after present()); null before init.
SDL_Window* window();

// Binds the game framebuffer: the host calls it before the game calculates
// and before it draws.
void bindGameFramebuffer();

Orient displayOrientation();
// Turns the emulated phone. Swaps the window's sides when portrait-ness
// changes (unless full screen) and adjusts the minimum window size.
void setDisplayOrientation(Orient o);

// Whether the window has input focus (kept up to date by the event pump).
bool windowFocused();

// Closes the open controller and opens controller `id` (an SDL joystick id)
// when the gamepad settings accept it.
void useGamepad(unsigned id);

// Render scale (1..8) and effective multisample count chosen by init.
int renderScale();
int msaaSamples();

// [SECTION] Presentation

// Resolves the game frame and draws it on the window turned by the display
// orientation, with borders, pointer ring, touch markers and frame counter.
// Leaves the default framebuffer bound; does not swap.
void present();

// Replaces the touch markers (device points) drawn by present().
void setTouchOverlay(const std::vector<std::pair<float, float>>& points);

// The picture's rectangle in window pixels for the current window size and
// orientation. Empty while the window has no area (minimised).
Viewrect contentRect();

// Window position (window coordinates, as SDL reports mouse positions) to a
// device point, clamped to the phone screen. Returns false when there is no
// picture to hit (empty content rectangle, no window): drop the event.
bool windowToDevice(float wx, float wy, float& dx, float& dy);

// [SECTION] Screenshots

// The finished frame as top-down RGBA bytes (alpha 255): 320s x 480s, or
// 320 x 480 averaged over s x s blocks with downscale. Always true.
bool readFrame(std::vector<unsigned char>& rgba, int& w, int& h, bool downscale);

// The finished frame as an RGBA PNG file, turned by the display orientation as
// the window shows it (480s x 320s in landscape, 320s x 480s in portrait;
// divided by s with downscale). True only when the whole file was
// written; a partly written file is removed. `error` (may be null) gets one
// sentence on failure.
bool saveFramePNG(const std::string& path, bool downscale, std::string* error = nullptr);

// The window's back buffer at window size as a PNG file (same rules).
bool saveWindowPNG(const std::string& path, std::string* error = nullptr);

// A name "orvanta_<t>.png" in `folder` (which ends with a separator) that no
// file uses yet: "orvanta_<t>_2.png", "_3" ... when screenshots come faster
// than one a second. Returns the full path.
std::string screenshotPath(const std::string& folder, long long t);

// [SECTION] Timing

// SDL's performance counter in seconds.
double nowSeconds();

// Sleeps until nowSeconds() >= t: coarse sleeps until 2 ms before, then
// 0.1 ms steps. Returns at once for a time in the past.
void sleepUntil(double t);

}  // namespace plat

// The event pump, hotkeys, controller motion and rumble.
#include "platform/events.h"
