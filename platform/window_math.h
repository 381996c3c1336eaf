#pragma once
// Pure arithmetic behind opening the window and sizing the render targets:
// window size from the settings, fitting into the display's usable area, the
// automatic render scale and its limits. No SDL, no GL.
#include <string>

#include "platform/orient.h"
#include "platform/present_math.h"
#include "support/config.h"

namespace plat {

struct Size {
    int w = 0, h = 0;
};

// game "orientation": "portrait" 90, "landscape_flipped" 0, anything else 180.
Orient orientFromSetting(const std::string& text);

// Window size from display "custom_width"/"custom_height" when both are at
// least 1, else window_scale (at least 1) times the frame.
Size windowSizeFor(const ov::DisplayCfg& d, Orient o);

// Shrinks a window that does not fit into the usable area (leaving room for a
// title bar and frame), keeping its shape. Never below 1 x 1.
Size fitToUsable(Size win, int usableW, int usableH);

// Smallest window size allowed: 160 x 240 in portrait, 240 x 160 otherwise.
Size minWindowSize(Orient o);

// ceil of the largest fit of the frame into a pw x ph pixel window, 1..8.
int autoRenderScale(int pw, int ph, Orient o);

// What the GL context reports; 0 means the query gave nothing.
struct GpuLimits {
    int maxSamples = 0;
    int maxRenderbufferSize = 0;
    int maxTextureSize = 0;
};

struct RenderChoice {
    int scale = 1;
    int samples = 0;
    bool scaleLimited = false;  // the wanted scale was more than the GPU allows
    int wantedScale = 1;
};

// Largest scale whose 320s x 480s target fits the limits (at least 1). When
// no size limit is known, `scale` capped at kMaxUnknownLimitScale.
inline constexpr int kMaxUnknownLimitScale = 16384 / kDeviceH;  // 34
int maxScaleFor(const GpuLimits& limits, int scale);

// Scale and samples for the targets: "original" render is scale 1 without
// multisampling; otherwise render_scale when at least 1, else automatic from
// the window's pixel size; samples = msaa clamped to 0..16. Both are then
// limited to what the GPU reports.
RenderChoice chooseRender(const ov::DisplayCfg& d, int pw, int ph, Orient o,
                          const GpuLimits& limits);

// The next, cheaper attempt after the targets could not be made: first
// without multisampling, then at half the scale. False when nothing is left.
bool nextRenderFallback(RenderChoice& c);

// display "fullscreen_resolution" read as "%dx%d@%f" (missing parts 0). True
// when width and height were read and both are above 0.
bool parseFullscreenResolution(const std::string& text, int& w, int& h, float& rate);

}  // namespace plat
