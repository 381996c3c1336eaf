#pragma once
// The frame counter's arithmetic: the rate measured over half-second windows
// and the seven-segment geometry of its digits. Pure, so tables can test it.
#include <string>
#include <vector>

namespace plat {

class FpsCounter {
public:
    // Counts one present at time `now` (seconds) and returns the rate shown,
    // updated at most every 0.5 s (0 until the first update).
    int tick(double now);
    int shown() const { return fps_; }

private:
    int frames_ = 0;
    double t0_ = 0;
    int fps_ = 0;
};

// The decimal text shown for a rate: at most 9999.
std::string fpsText(int fps);

// Seven-segment code of a digit 0..9 (bit 0 top, 1 upper right, 2 lower right,
// 3 bottom, 4 lower left, 5 upper left, 6 middle).
unsigned sevenSegment(int digit);

struct QuadF {
    float x0, y0, x1, y1;
};

// Rectangles of the counter for `text` in a window H pixels high: the
// background first, then one per lit segment.
std::vector<QuadF> fpsQuads(const std::string& text, int H);

}  // namespace plat
