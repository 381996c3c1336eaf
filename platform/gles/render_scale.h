#pragma once
// The render scale the GL shims multiply by, and the hooks through which the
// window's offscreen targets take part in a texture copy. Both live apart from
// the window so the launcher can link the shims alone: there the scale stays 1
// and no hooks are installed, and every shim acts as the plain GL call.

namespace plat {

// Game framebuffer pixels per device point: 1..8, chosen by plat::init (1
// until then). Main thread only.
extern int g_scale;

// Called around gles1::CopyTexImage2D: `before` makes the finished frame the
// read framebuffer, `after` binds the game framebuffer again. Null hooks (the
// default) copy from whatever framebuffer is bound.
using FrameHook = void (*)();
void setCopyHooks(FrameHook before, FrameHook after);
FrameHook copyHookBefore();
FrameHook copyHookAfter();

}  // namespace plat
