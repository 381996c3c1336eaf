#pragma once
// The game-over sheet: fades and slides in, then types out the score, the
// level and chick bonuses and the total.
#include <cstdint>

#include "game/texture2d.h"
#include "ios/cg_types.h"
#include "ios/ns_object.h"

// One typed line. Sized for every value a 32-bit counter can hold, so no
// value can overflow it (the game's own lines hold 19 characters).
struct GameoverLine {
    static constexpr int kChars = 64;
    int32_t value = 0;
    char text[kChars] = {};
    int32_t scramble[kChars] = {};
    int32_t delay[kChars] = {};
    int32_t length = 0;
    int32_t cursor = 0;
};

class CGameover : public NSObject {
public:
    enum Step : uint32_t { kHidden = 0, kFadeIn = 1, kSlideIn = 2, kTyping = 3, kDone = 4, kToTitle = 5, kToGame = 6 };

    CGameover* init();
    void initParam() { step_ = 0; }
    // levelBonus = level x 100 and chickBonus = chicks x 50, as the delegate passes them.
    void setScore(int64_t score, int64_t levelBonus, int64_t chickBonus);
    void activate(uint32_t step);
    bool isActive() const { return step_ != 0; }
    uint32_t step() const { return step_; }
    float getAlpha() const { return alpha; }
    // -1 just finished typing, 1 closed to the title, 2 closed to a new game, else 0.
    int calc();
    void draw(CGRect rect);
    void dealloc() override;

    uint32_t step_ = 0;
    Texture2D* tex = nullptr;
    float alpha = 0;
    float slide = 0;
    GameoverLine lines[4];
    int32_t lineIndex = 0;
    int32_t holdTicks = 0;
};

// The four texts of the sheet for the given values (the total capped at 99999).
void gameoverTexts(int64_t score, int64_t levelBonus, int64_t chickBonus, char out[4][GameoverLine::kChars]);
