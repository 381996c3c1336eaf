/*
 * Looks up the framebuffer and renderbuffer entry points by name at run time and stores them in
 * the global pointers. load tries the plain name and then its EXT form; loadAs casts the generic
 * result to each typed pointer; loadFramebufferFunctions fills all eleven and reports whether the
 * three required ones were found. The pointers stay null until it runs.
 */
#include "platform/gl_fbo.h"

#include <string>

namespace plat {

PFNGLGENFRAMEBUFFERSPROC pGenFramebuffers = nullptr;
PFNGLDELETEFRAMEBUFFERSPROC pDeleteFramebuffers = nullptr;
PFNGLBINDFRAMEBUFFERPROC pBindFramebuffer = nullptr;
PFNGLFRAMEBUFFERTEXTURE2DPROC pFramebufferTexture2D = nullptr;
PFNGLFRAMEBUFFERRENDERBUFFERPROC pFramebufferRenderbuffer = nullptr;
PFNGLGENRENDERBUFFERSPROC pGenRenderbuffers = nullptr;
PFNGLDELETERENDERBUFFERSPROC pDeleteRenderbuffers = nullptr;
PFNGLBINDRENDERBUFFERPROC pBindRenderbuffer = nullptr;
PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC pRenderbufferStorageMultisample = nullptr;
PFNGLBLITFRAMEBUFFERPROC pBlitFramebuffer = nullptr;
PFNGLCHECKFRAMEBUFFERSTATUSPROC pCheckFramebufferStatus = nullptr;

void load(SDL_FunctionPointer& pointer, const char* name, ProcLookup lookup) {
    // A null lookup means SDL's own.
    if (!lookup) lookup = SDL_GL_GetProcAddress;
    pointer = lookup(name);
    // For example, a missing "glGenFramebuffers" is retried as "glGenFramebuffersEXT".
    if (!pointer) pointer = lookup((std::string(name) + "EXT").c_str());
}

namespace {
template <typename T>
void loadAs(T& typed, const char* name, ProcLookup lookup) {
    SDL_FunctionPointer p = nullptr;
    load(p, name, lookup);
    // The cast is correct only when the name's real signature matches T; the pairing in
    // loadFramebufferFunctions keeps them matched.
    typed = reinterpret_cast<T>(p);
}
}  // namespace

bool loadFramebufferFunctions(ProcLookup lookup) {
    loadAs(pGenFramebuffers, "glGenFramebuffers", lookup);
    loadAs(pDeleteFramebuffers, "glDeleteFramebuffers", lookup);
    loadAs(pBindFramebuffer, "glBindFramebuffer", lookup);
    loadAs(pFramebufferTexture2D, "glFramebufferTexture2D", lookup);
    loadAs(pFramebufferRenderbuffer, "glFramebufferRenderbuffer", lookup);
    loadAs(pGenRenderbuffers, "glGenRenderbuffers", lookup);
    loadAs(pDeleteRenderbuffers, "glDeleteRenderbuffers", lookup);
    loadAs(pBindRenderbuffer, "glBindRenderbuffer", lookup);
    loadAs(pRenderbufferStorageMultisample, "glRenderbufferStorageMultisample", lookup);
    loadAs(pBlitFramebuffer, "glBlitFramebuffer", lookup);
    loadAs(pCheckFramebufferStatus, "glCheckFramebufferStatus", lookup);
    // Only three pointers are checked, so the other eight may still be null when this returns
    // true.
    return pGenFramebuffers && pBlitFramebuffer && pRenderbufferStorageMultisample;
}

}  // namespace plat
