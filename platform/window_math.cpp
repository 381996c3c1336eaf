#include "platform/window_math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plat {

Orient orientFromSetting(const std::string& text) {
    if (text == "portrait") return Orient::Portrait;
    if (text == "landscape_flipped") return Orient::Flipped;
    return Orient::Landscape;
}

Size windowSizeFor(const ov::DisplayCfg& d, Orient o) {
    if (d.custom_width >= 1 && d.custom_height >= 1) return {d.custom_width, d.custom_height};
    // A hand-edited scale must not overflow the multiplication.
    const int k = std::clamp(d.window_scale, 1, 64);
    const FrameSize f = frameSize(o);
    return {f.w * k, f.h * k};
}

Size fitToUsable(Size win, int usableW, int usableH) {
    if (win.w <= 0 || win.h <= 0) return win;
    // m = min((usableH - 48) / h, (usableW - 16) / w), kept as an exact fraction
    // so that 1440 x 960 times 672/960 gives 1008, not 1007.99.
    const long long availH = static_cast<long long>(usableH) - 48;
    const long long availW = static_cast<long long>(usableW) - 16;
    long long num = availH, den = win.h;
    if (availW * win.h < availH * win.w) {
        num = availW;
        den = win.w;
    }
    if (num >= den) return win;
    Size out{static_cast<int>(win.w * num / den), static_cast<int>(win.h * num / den)};
    out.w = std::max(out.w, 1);
    out.h = std::max(out.h, 1);
    return out;
}

Size minWindowSize(Orient o) { return isPortrait(o) ? Size{160, 240} : Size{240, 160}; }

int autoRenderScale(int pw, int ph, Orient o) {
    const FrameSize f = frameSize(o);
    const double s = std::ceil(std::min(static_cast<double>(pw) / f.w, static_cast<double>(ph) / f.h));
    if (!(s >= 1.0)) return 1;
    return s > 8.0 ? 8 : static_cast<int>(s);
}

int maxScaleFor(const GpuLimits& limits, int scale) {
    int limit = 0;
    if (limits.maxRenderbufferSize > 0) limit = limits.maxRenderbufferSize;
    if (limits.maxTextureSize > 0)
        limit = limit > 0 ? std::min(limit, limits.maxTextureSize) : limits.maxTextureSize;
    // A driver that does not answer still cannot make a target of 320s x 480s
    // for any scale a hand-edited setting holds (the sides would not even fit
    // an int): assume the 16384-pixel limit of today's desktop GPUs.
    if (limit <= 0) return std::clamp(scale, 1, kMaxUnknownLimitScale);
    // The taller side is 480s in every orientation (the frame is always portrait).
    return std::max(1, std::min(scale, limit / kDeviceH));
}

RenderChoice chooseRender(const ov::DisplayCfg& d, int pw, int ph, Orient o,
                          const GpuLimits& limits) {
    RenderChoice c;
    if (d.render == "original") {
        c.scale = 1;
        c.samples = 0;
    } else {
        c.scale = d.render_scale >= 1 ? d.render_scale : autoRenderScale(pw, ph, o);
        c.samples = std::clamp(d.msaa, 0, 16);
    }
    c.wantedScale = c.scale;
    c.scale = maxScaleFor(limits, c.scale);
    c.scaleLimited = c.scale != c.wantedScale;
    c.samples = std::min(c.samples, std::max(limits.maxSamples, 0));
    return c;
}

bool nextRenderFallback(RenderChoice& c) {
    if (c.samples > 0) {
        c.samples = 0;
        return true;
    }
    if (c.scale > 1) {
        c.scale /= 2;
        return true;
    }
    return false;
}

bool parseFullscreenResolution(const std::string& text, int& w, int& h, float& rate) {
    w = h = 0;
    rate = 0.0f;
    const int n = std::sscanf(text.c_str(), "%dx%d@%f", &w, &h, &rate);
    if (n < 2) {
        w = h = 0;
        rate = 0.0f;
        return false;
    }
    if (n < 3) rate = 0.0f;
    return w > 0 && h > 0;
}

}  // namespace plat
