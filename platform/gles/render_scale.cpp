/*
 * Keeps the render scale and the two copy hooks as plain globals; setCopyHooks replaces both hooks
 * and the getters return them.
 */
#include "platform/gles/render_scale.h"

namespace plat {

int g_scale = 1;

namespace {
FrameHook s_before = nullptr;
FrameHook s_after = nullptr;
}  // namespace

void setCopyHooks(FrameHook before, FrameHook after) {
    s_before = before;
    s_after = after;
}
FrameHook copyHookBefore() { return s_before; }
FrameHook copyHookAfter() { return s_after; }

}  // namespace plat
