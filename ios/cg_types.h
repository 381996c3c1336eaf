#pragma once
// Core Graphics value types as the game code uses them: plain floats.

struct CGPoint {
    float x;
    float y;
};

struct CGSize {
    float width;
    float height;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
};
