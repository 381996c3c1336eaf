#pragma once
// Drawing steps of plat::present, each in window pixels with (0, 0) at the top
// left. Main thread, GL context current, state set up by present().
#include <vector>

#include "platform/present_math.h"

namespace plat {

// The bound texture as the phone picture in `rect`, turned by the orientation.
void drawFrameQuad(const Viewrect& rect);

// One star of the star border: position as fractions of the window, size
// class (1.0, 1.6 or 2.3), brightness, phase (radians), speed (radians/s).
struct BorderStar {
    float x, y, size, brightness, phase, speed;
};

// The 700 stars from their fixed generator (the same sky on every run).
std::vector<BorderStar> buildBorderStars();

void drawStarBorders(int W, int H);
// Needs the blur targets (display "borders" "blur").
void drawBlurBorder(int W, int H);
// The frame counter at the top-left corner; counts this present.
void drawFps(int W, int H);

// Closed line of 24 points around (cx, cy).
void drawRing(float cx, float cy, float radius);

}  // namespace plat
