#pragma once
// Process-wide state shared by the platform layer's own files (not by the host).
// One instance each, main thread only.
#include <SDL3/SDL.h>

#include "platform/input/mapper.h"
#include "platform/orient.h"
#include "support/config.h"

namespace plat {

extern ov::Config g_cfg;      // private copy taken by init(); every platform file reads this one
extern input::InputMapper g_map;  // configured by init() from g_cfg.input
extern SDL_Window* g_win;
extern SDL_GLContext g_gl;
extern SDL_Gamepad* g_pad;    // the one open controller
extern int g_msaa;            // effective multisample count
extern Orient g_orient;       // current display orientation
extern bool g_focused;        // written by the event pump
// The render scale is plat::g_scale in platform/gles/render_scale.h: the GL
// shims read it and they are linked without the window.

// All of the above are defined in state.cpp.

// Window and targets (window.cpp, fullscreen.cpp, targets.cpp); openPad is in pad.cpp.
void setFullscreen(bool on);
void toggleFullscreen();          // F11 and Alt+Enter
void openPad(SDL_JoystickID id);  // at start and when a controller is plugged in
void resolve();                   // multisampled game frame -> resolve texture

}  // namespace plat
