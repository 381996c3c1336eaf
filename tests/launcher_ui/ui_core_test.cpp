// UI core: first focus, spatial navigation, activation, disabled feedback, hover, effects, scrolls.
#include <gtest/gtest.h>

#include "ui_harness.h"

using oui::Action;
using oui::Rect;

namespace {

const char* kMove = "oa_SE_touch2.caf";
const char* kConfirm = "oa_SE_kettei.caf";
const char* kError = "oa_SE_NGhit.caf";

// A 2 x 2 grid of buttons.
void grid() {
    oui::UI& u = oui::ui();
    u.button("a", {100, 100, 100, 40}, "a", "help of a");
    u.button("b", {300, 100, 100, 40}, "b", "");
    u.button("c", {100, 200, 100, 40}, "c", "");
    u.button("d", {300, 200, 100, 40}, "d", "");
}

}  // namespace

TEST(Navigation, FirstFrameFocusesTheFirstItemSilently) {
    uitest::FrameDriver d;
    d.frame(grid);
    EXPECT_EQ(oui::ui().focusId, "a");
    EXPECT_EQ(d.soundCount(kMove), 0);
    d.frame(grid);
    EXPECT_EQ(oui::ui().helpText, "help of a");
}

TEST(Navigation, OneMovePerFrameWithPriorities) {
    struct Case {
        std::initializer_list<Action> actions;
        std::string from, to;
    } cases[] = {
        {{Action::down}, "a", "c"},
        {{Action::right}, "a", "b"},
        {{Action::up, Action::down}, "a", "c"},    // both: down wins
        {{Action::left, Action::right}, "a", "b"}, // both: right wins
        {{Action::up, Action::right}, "c", "a"},   // vertical first
        {{Action::left}, "a", "a"},                // nothing there
    };
    for (const Case& c : cases) {
        uitest::FrameDriver d;
        oui::ui().focusId = c.from;
        d.frame(grid, c.actions);
        EXPECT_EQ(oui::ui().focusId, c.to) << c.from;
    }
}

TEST(Navigation, ScoresToleranceAndTies) {
    const Rect F{100, 100, 100, 40};
    EXPECT_TRUE(oui::UI::inDirection(F, {100, 138, 100, 40}, 1));   // 2 units overlap still below
    EXPECT_FALSE(oui::UI::inDirection(F, {100, 137, 100, 40}, 1));  // 3 units do not
    EXPECT_TRUE(oui::UI::inDirection(F, {198, 100, 50, 40}, 3));
    EXPECT_FALSE(oui::UI::inDirection(F, {197, 100, 50, 40}, 3));
    // Straight below beats diagonal even when nearer; off-axis distance costs four times.
    EXPECT_LT(oui::UI::navScore(F, {100, 300, 100, 40}, 1), oui::UI::navScore(F, {250, 150, 100, 40}, 1));
    EXPECT_EQ(oui::UI::navScore(F, {100, 150, 100, 40}, 1), 10 * 1000 + 50);
    EXPECT_EQ(oui::UI::navScore(F, {210, 150, 100, 40}, 1), (10 + 4 * 10) * 1000 + 110 + 50);

    uitest::FrameDriver d;
    auto twins = [] {
        oui::UI& u = oui::ui();
        u.button("top", {100, 100, 100, 40}, "", "");
        u.button("left", {50, 200, 100, 40}, "", "");
        u.button("right", {150, 200, 100, 40}, "", "");  // the same score: the first registered wins
    };
    oui::ui().focusId = "top";
    d.frame(twins, {Action::down});
    EXPECT_EQ(oui::ui().focusId, "left");
}

TEST(Navigation, DuplicateIdsUseTheLaterItem) {
    uitest::FrameDriver d;
    auto dup = [] {
        oui::UI& u = oui::ui();
        u.button("x", {100, 100, 100, 40}, "", "");
        u.button("y", {100, 200, 100, 40}, "", "");
        u.button("x", {100, 300, 100, 40}, "", "");
    };
    oui::ui().focusId = "x";
    d.frame(dup, {Action::up});  // from the later x (y 300) up: y
    EXPECT_EQ(oui::ui().focusId, "y");
    auto dup2 = [] {
        oui::UI& u = oui::ui();
        u.button("x", {100, 100, 100, 40}, "", "");
        u.button("y", {400, 300, 100, 40}, "", "");
        u.button("x", {100, 300, 100, 40}, "", "");
    };
    oui::ui().focusId = "x";
    d.sounds.clear();
    const size_t ripples = oui::ui().ripples.size();
    d.frame(dup2, {Action::up});  // from the later x onto the earlier one: a ripple, no move sound
    EXPECT_EQ(oui::ui().focusId, "x");
    EXPECT_EQ(oui::ui().ripples.size(), ripples + 1);
    EXPECT_EQ(d.soundCount(kMove), 0);
}

TEST(Activation, ClickConfirmDisabledAndPressElsewhere) {
    uitest::FrameDriver d;
    int hits = 0;
    bool disabled = false;
    auto one = [&] {
        oui::UI& u = oui::ui();
        u.disabled = disabled;
        if (u.button("go", {100, 100, 100, 40}, "go", "")) ++hits;
        u.disabled = false;
        u.button("other", {300, 100, 100, 40}, "other", "");
    };
    d.frame(one);
    d.frame(one, {Action::confirm});
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(d.soundCount(kConfirm), 1);
    float kicked = 0;
    oui::ui().kick = [&](float k) { kicked = k; };
    d.click("go", one);
    EXPECT_EQ(hits, 2);
    EXPECT_FLOAT_EQ(kicked, 0.6f);
    // Press on one item, release on another: neither activates.
    d.pointerPress(150, 120);
    d.frame(one);
    d.pointerMove(350, 120);
    d.pointerRelease(350, 120);
    d.frame(one);
    EXPECT_EQ(hits, 2);
    // Disabled: the error sound, a shake, no activation.
    disabled = true;
    oui::ui().focusId = "go";
    d.frame(one, {Action::confirm});
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(d.soundCount(kError), 1);
    EXPECT_GE(oui::ui().errorUntil, oui::ui().now);
    oui::ui().now = oui::ui().errorUntil - 0.1;
    EXPECT_LE(std::abs(oui::ui().shakeX("go")), 3);
    EXPECT_EQ(oui::ui().shakeX("other"), 0);
    oui::ui().kick = nullptr;
}

TEST(Activation, HoverMovesFocusOnlyWhenThePointerMoves) {
    uitest::FrameDriver d;
    d.frame(grid);
    d.pointerMove(350, 220);
    d.frame(grid);
    EXPECT_EQ(oui::ui().focusId, "d");
    d.frame(grid, {Action::left});
    EXPECT_EQ(oui::ui().focusId, "c");
    d.frame(grid);  // the resting pointer does not take it back
    EXPECT_EQ(oui::ui().focusId, "c");
}

TEST(Effects, RipplesAreCappedAndExpire) {
    uitest::FrameDriver d;
    oui::UI& u = oui::ui();
    for (int i = 0; i < 26; ++i) u.ripple(float(i), 0, oui::pal::rippleRed, 1);
    ASSERT_EQ(u.ripples.size(), 25u);
    EXPECT_FLOAT_EQ(u.ripples.front().x, 1);  // the oldest went
    u.now += 0.7;
    u.drawEffects();
    EXPECT_TRUE(u.ripples.empty());
}

TEST(Effects, GlitchScramblesOnlyBrieflyAndOnlyAlphanumerics) {
    uitest::FrameDriver d;
    oui::UI& u = oui::ui();
    u.focusId = "a";
    u.focusTime = 1.0;
    u.now = 1.05;
    EXPECT_EQ(u.glitch("a", "--- ..."), "--- ...");
    EXPECT_EQ(u.glitch("b", "display"), "display");
    EXPECT_EQ(u.glitch("a", "display"), oui::UI::glitchText("display", 1.05));
    u.now = 1.21;
    EXPECT_EQ(u.glitch("a", "display"), "display");
    bool changed = false;
    for (int i = 0; i < 20; ++i) changed |= oui::UI::glitchText("abcdefgh", i / 60.0) != "abcdefgh";
    EXPECT_TRUE(changed);
}

TEST(Scroll, WheelKeepVisibleAndReset) {
    uitest::FrameDriver d;
    auto page = [&] {
        oui::UI& u = oui::ui();
        const int off = u.beginScroll("page", {0, 100, 400, 200});
        for (int i = 0; i < 20; ++i) u.button("r" + std::to_string(i), {0, 100 + i * 36 - off, 400, 34}, "", "");
        u.endScroll(20 * 36);
    };
    d.frame(page);
    // The keyboard walks down: the region follows the focus.
    for (int i = 0; i < 10; ++i) d.frame(page, {Action::down});
    for (int i = 0; i < 30; ++i) d.frame(page);
    oui::UI::Scroll* s = oui::ui().findScroll("page");
    ASSERT_NE(s, nullptr);
    const Rect r = d.rectOf("r10");
    EXPECT_GE(r.y, 100);
    EXPECT_LE(r.y + r.h, 300);
    // The wheel is ignored while the keyboard is in use...
    oui::input().usingPointer = false;
    const float before = s->target;
    SDL_Event w{};
    oui::input().beginFrame();
    d.frame(page);
    EXPECT_FLOAT_EQ(s->target, before);
    // ...and scrolls 60 units a step with the pointer, clamped to the content.
    d.pointerMove(200, 200);
    d.wheel(-100);
    d.frame(page);
    EXPECT_FLOAT_EQ(s->target, 20 * 36 - 200);
    oui::ui().resetScroll("page");
    EXPECT_FLOAT_EQ(s->offset, 0);
    EXPECT_FLOAT_EQ(s->target, 0);
    (void)w;
}

// Content above the first item (a heading) and below the last (a note) comes into view with
// them: walking down and back up by keys ends at the very top, not a heading cut in half.
// An item as tall as the view is left where the page put it: nothing moves without input.
TEST(Scroll, FirstAndLastItemsBringTheRegionsEndsAndTallItemsStayPut) {
    uitest::FrameDriver d;
    auto page = [&] {
        oui::UI& u = oui::ui();
        const int off = u.beginScroll("page", {0, 100, 400, 200});
        // A 60 high heading, five buttons 46 apart from 60, a 40 high note under them.
        for (int i = 0; i < 5; ++i) u.button("r" + std::to_string(i), {0, 100 + 60 + i * 46 - off, 400, 40}, "", "");
        u.endScroll(60 + 5 * 46 + 40);
    };
    d.frame(page);
    oui::UI::Scroll* s = oui::ui().findScroll("page");
    ASSERT_NE(s, nullptr);
    const float end = float(60 + 5 * 46 + 40 - 200);
    for (int i = 0; i < 4; ++i) d.frame(page, {Action::down});
    for (int i = 0; i < 30; ++i) d.frame(page);
    EXPECT_EQ(oui::ui().focusId, "r4");
    EXPECT_FLOAT_EQ(s->offset, end);  // the note under the last row shows
    for (int i = 0; i < 4; ++i) d.frame(page, {Action::up});
    for (int i = 0; i < 30; ++i) d.frame(page);
    EXPECT_EQ(oui::ui().focusId, "r0");
    EXPECT_FLOAT_EQ(s->offset, 0);  // the heading shows whole
    // A middle row is only kept inside the margins.
    oui::ui().focus("r1");
    for (int i = 0; i < 30; ++i) d.frame(page);
    EXPECT_FLOAT_EQ(s->offset, 0);

    auto text = [&] {
        oui::UI& u = oui::ui();
        u.beginScroll("text", {0, 100, 400, 200});
        u.area("t", {0, 100, 400, 200}, "", false);
        u.endScroll(900);
    };
    oui::ui().focus("t");
    for (int i = 0; i < 30; ++i) d.frame(text);
    EXPECT_FLOAT_EQ(oui::ui().findScroll("text")->offset, 0);
}
