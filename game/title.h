/*
 * Holds the title animation's state. init loads the texture and initParam starts the dimming. calc
 * advances alpha, phase and intensity once per frame, draw renders the picture tinted by
 * intensity, and deactivate begins the fade-out.
 */
#pragma once
// The title picture: dims to a glow while up, fades out when play starts.
#include <cstdint>

#include "game/texture2d.h"
#include "ios/cg_types.h"
#include "ios/ns_object.h"

class CTitle : public NSObject {
public:
    CTitle* init();
    void initParam();
    void calc();
    void draw(CGRect rect);
    void activate() { active = 1; }
    void deactivate(bool now);
    void setIntensity(float intensity, float target, float step);
    float getIntensity() const { return intensity; }
    float getAlpha() const { return alpha; }
    bool isActive() const { return active != 0; }
    // Holds at once after deactivate(true); after deactivate(false), it holds once calc has
    // brought alpha to 0.
    bool isDone() const { return alpha == 0.0f && phase == 0.0f; }
    void dealloc() override;

    int32_t active = 0;
    Texture2D* tex = nullptr;
    float alpha = 0;
    float phase = 0;
    float intensity = 0;
    float target = 0;
    float fadeStep = 0;
};
