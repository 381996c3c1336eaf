/*
 * Defines the platform layer's shared state with its start values: no window, context or
 * controller, no multisampling, landscape, focused.
 */
#include "platform/state.h"

namespace plat {

ov::Config g_cfg;
input::InputMapper g_map;
SDL_Window* g_win = nullptr;
SDL_GLContext g_gl = nullptr;
SDL_Gamepad* g_pad = nullptr;
int g_msaa = 0;
Orient g_orient = Orient::Landscape;
bool g_focused = true;

}  // namespace plat
