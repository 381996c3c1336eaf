#pragma once
// The fixed-function OpenGL the game's objects draw with (desktop GL 2.1
// compatibility standing for OpenGL ES 1).
#include <SDL3/SDL_opengl.h>
