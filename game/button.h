#pragma once
// The text buttons (START, CONTINUE, WEB, QUIT, RESTART, PAUSED): letters
// that settle in, spin one at a time, blink, and bounce when touched.
#include <cstdint>

#include "game/texture2d.h"
#include "ios/ns_object.h"

class CButton : public NSObject {
public:
    static constexpr int kMaxChars = 10;

    // text is kept, not copied: it must outlive the button.
    CButton* initWithString(const char* text, float size);
    CButton* initWithTexture(Texture2D* texture);
    void initParam();
    void setPosition(float x, float y);
    void activate();
    void deactivate(bool now);
    void setBlink();
    void setBound();
    void setHilight() {}
    void clrTouch() { touchFlag = 0; }
    // 1 when (x, y), centred coordinates, lies on the button (and starts the bounce).
    int check(float x, float y);
    void calc();
    void draw();
    bool isTouched() const { return touchFlag != 0; }
    float alpha() const { return alpha_; }
    int32_t active() const { return active_; }
    const float* getSize() const { return size; }
    int32_t strlen() const { return len; }
    void dealloc() override;

    Texture2D* tex = nullptr;
    const char* str = nullptr;
    int32_t len = 0;
    int32_t spinIndex = 0;
    float spinWait = 0;
    float spin = 0;
    float pos[2] = {};
    float size[2] = {};  // text: {character size, character size x len}
    float alpha_ = 0;
    int32_t blink = -1;
    int32_t active_ = 0;
    int32_t touchFlag = 0;
    float bounce[kMaxChars] = {};
    float bounceT[kMaxChars] = {};
};

// Whether (x, y) lies in the box of a button at (cx, cy) of the given size:
// across within half the width with the fix, the full width without.
bool buttonHit(float cx, float cy, float width, float height, float x, float y, bool fixHitbox);
