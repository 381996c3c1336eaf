#pragma once
// Framebuffer-object entry points, looked up at run time: Windows' opengl32
// exports only GL 1.1, and some drivers offer these only under "EXT" names.
#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>

namespace plat {

extern PFNGLGENFRAMEBUFFERSPROC pGenFramebuffers;
extern PFNGLDELETEFRAMEBUFFERSPROC pDeleteFramebuffers;
extern PFNGLBINDFRAMEBUFFERPROC pBindFramebuffer;
extern PFNGLFRAMEBUFFERTEXTURE2DPROC pFramebufferTexture2D;
extern PFNGLFRAMEBUFFERRENDERBUFFERPROC pFramebufferRenderbuffer;
extern PFNGLGENRENDERBUFFERSPROC pGenRenderbuffers;
extern PFNGLDELETERENDERBUFFERSPROC pDeleteRenderbuffers;
extern PFNGLBINDRENDERBUFFERPROC pBindRenderbuffer;
extern PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC pRenderbufferStorageMultisample;
extern PFNGLBLITFRAMEBUFFERPROC pBlitFramebuffer;
extern PFNGLCHECKFRAMEBUFFERSTATUSPROC pCheckFramebufferStatus;

// Where entry points come from: SDL_GL_GetProcAddress unless a test swaps it.
using ProcLookup = SDL_FunctionPointer (*)(const char* name);

// Sets `pointer` to the address of `name`, or of `name` + "EXT" when the
// first is missing (both may be null).
void load(SDL_FunctionPointer& pointer, const char* name, ProcLookup lookup = nullptr);

// Fills the eleven pointers above. False when generating framebuffers,
// blitting or multisample storage is still missing afterwards.
bool loadFramebufferFunctions(ProcLookup lookup = nullptr);

}  // namespace plat
