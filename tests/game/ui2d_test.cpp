// The 2D layer's rules: button hit boxes, bounce and blink, the title's fade,
// the game-over texts and their typing schedule, and the font's cells.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "game/button.h"
#include "game/font.h"
#include "game/gameover.h"
#include "game/title.h"
#include "game_env.h"

namespace {

using gametest::GameTest;

class Ui2d : public GameTest {
protected:
    // Creates a button, records it in owned, initialises it and places it at the origin.
    CButton* button(const char* text, float size) {
        auto* b = (new CButton())->initWithString(text, size);
        owned.push_back(b);
        b->initParam();
        b->setPosition(0, 0);
        return b;
    }
};

// A touch point and whether it should hit without and with the hitbox fix.
struct HitCase {
    float x, y;
    bool hitPlain, hitFixed;
};

TEST_F(Ui2d, ButtonHitBoxesWithAndWithoutTheFix) {
    // "START" at size 30: 150 along y, 30 across.
    const HitCase cases[] = {
        {0, 75, true, true}, {0, -75, true, true}, {0, 75.5f, false, false},
        {15, 0, true, true}, {15.5f, 0, true, false}, {30, 0, true, false}, {30.5f, 0, false, false},
    };
    // setEnh runs before the buttons are built, since each case creates a fresh button inside the
    // loop.
    for (bool fix : {false, true}) {
        ov::EnhancementsCfg e;
        e.fix_button_hitbox = fix;
        setEnh(e);
        for (const auto& c : cases) {
            CButton* b = button("START", 30);
            // Along x, the unfixed box accepts up to 30 while the fixed one stops at 15. Along y,
            // both stop at 75, which is half of 5 letters × 30.
            EXPECT_EQ(b->check(c.x, c.y), (fix ? c.hitFixed : c.hitPlain) ? 1 : 0) << c.x << "," << c.y << " fix " << fix;
        }
    }
}

TEST_F(Ui2d, AHeldFingerBouncesOnceAndATouchAgainBouncesAnew) {
    CButton* b = button("QUIT", 30);
    b->activate();
    ASSERT_EQ(b->check(0, 0), 1);
    EXPECT_TRUE(b->isTouched());
    for (int i = 0; i < CButton::kMaxChars; ++i) {
        // A touch gives every letter a bounce of magnitude 5 to 29 with its timer reset to 1.
        EXPECT_GE(std::abs(b->bounce[i]), 5.0f);
        EXPECT_LE(std::abs(b->bounce[i]), 29.0f);
        EXPECT_EQ(b->bounceT[i], 1.0f);
    }
    const float first = b->bounce[0];
    b->calc();
    ASSERT_EQ(b->check(0, 0), 1);
    EXPECT_LT(b->bounceT[0], 1.0f) << "a held finger does not restart the bounce";
    // Touching outside the box returns 0 and clears the touched state, so the next touch inside
    // restarts every bounce timer at 1.
    EXPECT_EQ(b->check(100, 0), 0);
    EXPECT_FALSE(b->isTouched());
    ASSERT_EQ(b->check(0, 0), 1);
    EXPECT_EQ(b->bounceT[0], 1.0f);
    (void)first;
    // The bounce dies away in shrinking hops.
    for (int i = 0; i < 200; ++i) b->calc();
    // After 200 ticks every bounce timer has run down to exactly 0.
    for (int i = 0; i < CButton::kMaxChars; ++i) EXPECT_EQ(b->bounceT[i], 0.0f);
}

TEST_F(Ui2d, ButtonsSettleInAndABlinkingButtonShowsTwelveTicksOfTwentyFour) {
    CButton* b = button("CONTINUE", 25);
    b->activate();
    int ticks = 0;
    while (b->alpha() < 1 && ticks < 50) {
        b->calc();
        ++ticks;
    }
    // A fresh button fades fully in after ten ticks.
    EXPECT_EQ(ticks, 10);
    b->setBlink();
    int shown = 0;
    for (int t = 0; t < 24; ++t) {
        b->calc();
        // The button counts as shown when the cosine of its blink angle in degrees is not
        // negative, which holds for half of each 24-tick cycle.
        shown += std::cos(static_cast<float>(b->blink) * 3.14159265f / 180) >= 0;
    }
    EXPECT_EQ(shown, 12);
    b->deactivate(false);
    // deactivate(false) sets alpha to 0.5, from which it fades to exactly 0.
    EXPECT_FLOAT_EQ(b->alpha(), 0.5f);
    // Five steps of 0.1 in single precision leave a crumb; the sixth clears it.
    for (int t = 0; t < 6; ++t) b->calc();
    EXPECT_EQ(b->alpha(), 0.0f);
}

TEST_F(Ui2d, TextButtonsHoldAtMostTenLetters) {
    CButton* b = button("ABCDEFGHIJKLMN", 20);
    // Letters beyond ten are dropped, so the size along y is 10 × 20 = 200.
    EXPECT_EQ(b->strlen(), 10);
    EXPECT_FLOAT_EQ(b->getSize()[1], 200.0f);
    b->activate();
    for (int t = 0; t < 500; ++t) b->calc();
    // The spin index stays below the ten-letter limit even after 500 ticks.
    EXPECT_LT(b->spinIndex, 10);
}

TEST_F(Ui2d, TitleDimsInFourteenTicksAndFadesOutInTwentyFive) {
    CTitle t;
    t.initParam();
    int ticks = 0;
    while (t.getIntensity() > 0.3f && ticks < 50) {
        t.calc();
        ++ticks;
    }
    // Intensity falls to 0.3 or less after 14 ticks. After deactivate, alpha reaches 0 in 25
    // ticks, which marks the title done.
    EXPECT_EQ(ticks, 14);
    t.deactivate(false);
    ticks = 0;
    while (t.getAlpha() > 0 && ticks < 50) {
        t.calc();
        ++ticks;
    }
    EXPECT_EQ(ticks, 25);
    EXPECT_TRUE(t.isDone());
}

// Three amounts and the four game-over lines they must print.
struct TextCase {
    int64_t score, levelBonus, chickBonus;
    const char* lines[4];
};

TEST_F(Ui2d, GameOverTextsForEveryValueTheCountersHold) {
    const TextCase cases[] = {
        {1230, 500, 100, {"SCORE  1230", "LEVEL  5 X100   500", "BONUS  2 X 50   100", "TOTAL  1830"}},
        {99990, 100, 0, {"SCORE 99990", "LEVEL  1 X100   100", "BONUS  0 X 50     0", "TOTAL 99999"}},
        {500, 9900, 5000, {"SCORE   500", "LEVEL 99 X100  9900", "BONUS 100 X 50  5000", "TOTAL 15400"}},
        {INT32_MAX, int64_t(INT32_MAX) * 100, int64_t(INT32_MAX) * 50,
         {"SCORE 2147483647", "LEVEL 2147483647 X100 214748364700", "BONUS 2147483647 X 50 107374182350",
          "TOTAL 99999"}},
    };
    for (const auto& c : cases) {
        char texts[4][GameoverLine::kChars];
        gameoverTexts(c.score, c.levelBonus, c.chickBonus, texts);
        for (int j = 0; j < 4; ++j) EXPECT_STREQ(texts[j], c.lines[j]) << c.score;
    }
}

TEST_F(Ui2d, TheTotalLineIsTypedOnItsOwnSchedule) {
    CGameover g;
    g.setScore(1230, 500, 100);  // TOTAL  1830
    g.activate(CGameover::kSlideIn);
    int t = 0;
    while (g.step() == CGameover::kSlideIn) {
        g.calc();
        ++t;
    }
    // The slide-in takes 17 ticks before typing begins.
    EXPECT_EQ(t, 17);
    // The first three lines: one character a tick with an effect each.
    const int first = g.lines[0].length + g.lines[1].length + g.lines[2].length;
    // Clears the recorded sounds so only the typing's effects are counted.
    listen->played.clear();
    for (int i = 0; i < first; ++i) g.calc();
    EXPECT_EQ(g.lineIndex, 3);
    EXPECT_EQ(listen->count(sound::kText), first);
    // "TOTAL": five ticks, five effects.
    for (int i = 0; i < 5; ++i) g.calc();
    EXPECT_EQ(listen->count(sound::kText), first + 5);
    // The space: shown silently on the 25th tick.
    for (int i = 0; i < 24; ++i) g.calc();
    EXPECT_EQ(g.lines[3].cursor, 5);
    // In "TOTAL  1830" the first space shows on the 25th tick, the second takes one tick, and each
    // of the four digits takes eight ticks.
    g.calc();
    EXPECT_EQ(g.lines[3].cursor, 6);
    // A leading space of the number: one silent tick.
    g.calc();
    EXPECT_EQ(g.lines[3].cursor, 7);
    // Each digit waits 7 ticks and shows on the 8th with an effect.
    for (int i = 0; i < 7; ++i) g.calc();
    EXPECT_EQ(g.lines[3].cursor, 7);
    g.calc();
    EXPECT_EQ(g.lines[3].cursor, 8);
    EXPECT_EQ(listen->count(sound::kText), first + 6);
    for (int i = 0; i < 3 * 8; ++i) g.calc();
    // Three more digits at 8 ticks each finish the total line, moving the index past the last
    // line.
    EXPECT_EQ(g.lineIndex, 4);
    int result = 0;
    int hold = 0;
    while (result == 0 && hold < 30) {
        result = g.calc();
        ++hold;
    }
    EXPECT_EQ(result, -1);
    // The finished screen holds for 11 ticks, returning 0, then returns -1 and is done.
    EXPECT_EQ(hold, 11);
    EXPECT_EQ(g.step(), CGameover::kDone);
    g.activate(CGameover::kToGame);
    int closing = 0;
    while ((result = g.calc()) == 0) ++closing;
    // Closing toward the game ends with calc returning 2 and the screen hidden.
    EXPECT_EQ(result, 2);
    EXPECT_EQ(g.step(), CGameover::kHidden);
}

TEST(FontCells, LettersInEitherCaseAndDigits) {
    // Letters of either case map to cells 0-25 and digits to 26-35. Anything else, including a
    // space, returns -1.
    EXPECT_EQ(fontCell('A'), 0);
    EXPECT_EQ(fontCell('l'), fontCell('L'));
    EXPECT_EQ(fontCell('Z'), 25);
    EXPECT_EQ(fontCell('0'), 26);
    EXPECT_EQ(fontCell('9'), 35);
    EXPECT_EQ(fontCell(' '), -1);
    EXPECT_EQ(fontCell('!'), -1);
}

}  // namespace
