#pragma once
// Fixed ring geometry: a disc fading outward (CCircle), a ring of 64 segments
// (CCircline) and the expanding ring effect built on it (CRipple).
#include <cstdint>

#include "game/vecmtx.h"
#include "ios/ns_object.h"

class CCircle : public NSObject {
public:
    CCircle* init();
    void draw();  // a fan of 18 vertices
    float vertices[18][3] = {};
    uint8_t colors[18][4] = {};
};

class CCircline : public NSObject {
public:
    CCircline* init();
    void draw();  // a line strip of 65 vertices
    void setColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    float vertices[65][3] = {};
    uint8_t colors[65][4] = {};
};

class CRipple : public CCircline {
public:
    CRipple* init();
    void initParam();  // alpha 0
    // progress 2, colour (r, g, b) / 255 with alpha 1.
    void create(float speed, uint8_t r, uint8_t g, uint8_t b);
    void calc();
    void draw();
    Color4f color() const { return color_; }
    using CCircline::setColor;
    void setColor(Color4f c) { color_ = c; }

    float speed = 0;
    float progress = 0;  // 2 at the start, 0 when finished
    Color4f color_{0, 0, 0, 0};
};
