#pragma once
// Pure rules of the app delegate, apart so tables can test them.
#include <cstdint>

// The HUD layout of one screen rotation (centred coordinates, y up).
struct HudLayout {
    float hudAngle;          // rotation about z
    float scoreStart[2], scoreStep[2];
    float levelStart[2], levelStep[2];
    float gaugeBase[2], gaugeDir[2];
};
HudLayout hudLayoutFor(int32_t scrnRot);

// The play-music layer for a life value: 6 at 90 and above, 5 at 70, 4 at 40,
// 3 at 0; a negative life keeps `previous`.
int32_t bgmLayerForLife(float life, int32_t previous);

// The screen rotation a tilt reading asks for, given the current one; the
// current one when the reading does not count or falls where bands overlap.
int32_t rotationForTilt(int32_t current, float x, float y, float z);

// The gauge segment that blinks for a blink phase (-1: none).
int blinkingSegment(int32_t phase);

// The zoom target after one pinch step.
float zoomTargetAfter(float target, float pinchDelta);

// One tick of the life gauge: segments below trunc(life / 10) (0..10; a
// negative or NaN life lights none) fade in by 0.2, the others out by 0.2.
void stepGauge(float alpha[10], float life);
