/*
 * Measures the frame rate over windows of at least half a second and lays out the shown rate as
 * seven-segment digits. tick counts calls and recomputes the rate when a window closes; fpsText
 * clamps it to four digits; fpsQuads turns each character through sevenSegment into rectangles,
 * after one background rectangle.
 */
#include "platform/fps_counter.h"

#include <algorithm>
#include <cmath>

namespace plat {

int FpsCounter::tick(double now) {
    ++frames_;
    if (t0_ == 0) t0_ = now;
    if (now - t0_ >= 0.5) {
        const double rate = std::round(frames_ / (now - t0_));
        // A rounded rate above 1e9 is capped so that the int conversion stays in range.
        fps_ = rate > 1e9 ? 1000000000 : static_cast<int>(rate);
        t0_ = now;
        frames_ = 0;
    }
    return fps_;
}

std::string fpsText(int fps) { return std::to_string(std::clamp(fps, 0, 9999)); }

unsigned sevenSegment(int digit) {
    static const unsigned seg[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    return digit >= 0 && digit <= 9 ? seg[digit] : 0;
}

std::vector<QuadF> fpsQuads(const std::string& text, int H) {
    const float w = std::max(10.0f, static_cast<float>(H) / 54.0f);
    const float a = w * 0.5f;
    const float s = std::max(1.5f, 0.125f * w);
    const float advance = a + 0.3f * w;
    std::vector<QuadF> q;
    const float top = a, bottom = a + w, mid = w;
    // For example, H = 540 gives w 10, a 5, s 1.5 and advance 8; three characters give lastRight =
    // 2 × 8 + 10 = 26.
    const float lastRight = (static_cast<float>(text.size()) - 1) * advance + a + a;
    q.push_back({a - 2 * s, a - 2 * s, lastRight + 2 * s, a + w + 2 * s});
    for (size_t n = 0; n < text.size(); ++n) {
        // A character that is not a digit gives code 0, so it leaves a blank cell.
        const unsigned code = sevenSegment(text[n] - '0');
        const float x0 = static_cast<float>(n) * advance + a, x1 = x0 + a;
        if (code & 1) q.push_back({x0, top, x1, top + s});
        if (code & 2) q.push_back({x1 - s, top, x1, mid});
        if (code & 4) q.push_back({x1 - s, mid, x1, bottom});
        if (code & 8) q.push_back({x0, bottom - s, x1, bottom});
        if (code & 16) q.push_back({x0, mid, x0 + s, bottom});
        if (code & 32) q.push_back({x0, top, x0 + s, mid});
        if (code & 64) q.push_back({x0, mid - s * 0.5f, x1, mid + s * 0.5f});
    }
    return q;
}

}  // namespace plat
