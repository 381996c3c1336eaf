// Widgets driven by id: rows, selector, slider, list, tab bar, text block and progress bar.
#include <gtest/gtest.h>

#include <cmath>

#include "ui_harness.h"

using oui::Action;

namespace {
const char* kStep = "oa_SE_text2.caf";
const char* kError = "oa_SE_NGhit.caf";
}  // namespace

TEST(Toggle, ArrowFlipsOnceAndKeepsTheFocus) {
    uitest::FrameDriver d;
    bool value = false;
    int flips = 0;
    auto page = [&] {
        oui::UI& u = oui::ui();
        u.button("left", {0, 100, 100, 34}, "left", "");
        if (u.toggle("t", {200, 100, 400, 34}, "music", value, "")) ++flips;
    };
    d.frame(page);
    oui::ui().focusId = "t";
    d.frame(page, {Action::left});
    EXPECT_TRUE(value);
    EXPECT_EQ(flips, 1);
    EXPECT_EQ(oui::ui().focusId, "t");  // the arrow stayed with the row
    EXPECT_EQ(d.soundCount(kStep), 1);
    d.frame(page, {Action::confirm});
    EXPECT_FALSE(value);
    d.click("t", page);
    EXPECT_TRUE(value);
}

TEST(Selector, StepsWrapsAndRefusesWithOneOption) {
    uitest::FrameDriver d;
    std::vector<std::string> options = {"a", "b", "c"};
    int index = 2;
    auto page = [&] { oui::ui().selector("s", {100, 100, 700, 34}, "mode", options, index, ""); };
    d.frame(page);
    d.frame(page, {Action::right});
    EXPECT_EQ(index, 0);  // wraps from the last to the first
    d.frame(page, {Action::left, Action::right});
    EXPECT_EQ(index, 1);  // both held: forward
    d.frame(page, {Action::confirm});
    EXPECT_EQ(index, 2);
    // Chevrons: the left one steps back, the right one and the rest of the row forward.
    const int C = std::max(260, int(0.42f * 700)), D = 100 + 700 - C - 8;
    auto clickAt = [&](float x) {
        d.pointerMove(x, 117);
        d.pointerPress(x, 117);
        d.frame(page);
        d.pointerRelease(x, 117);
        d.frame(page);
    };
    clickAt(D + 10);
    EXPECT_EQ(index, 1);
    clickAt(100 + 700 - 30);
    EXPECT_EQ(index, 2);
    clickAt(300);
    EXPECT_EQ(index, 0);
    options = {"only"};
    index = 5;
    d.sounds.clear();
    d.frame(page, {Action::right});
    EXPECT_EQ(index, 0);  // clamped and written back
    EXPECT_EQ(d.soundCount(kError), 1);
    options.clear();
    d.frame(page, {Action::right});
    EXPECT_TRUE(d.registered("s"));
}

TEST(Slider, KeysPercentPointerAndDisabled) {
    uitest::FrameDriver d;
    float value = 0.3f;
    bool disabled = false;
    bool changed = false;
    auto page = [&] {
        oui::UI& u = oui::ui();
        u.disabled = disabled;
        changed = u.slider("v", {100, 100, 700, 34}, "volume", value, 0, 1, 0.1f, "");
        u.disabled = false;
    };
    d.frame(page);
    d.frame(page, {Action::left});
    EXPECT_TRUE(changed);
    EXPECT_NEAR(value, 0.2f, 1e-6);
    EXPECT_EQ(oui::UI::sliderPercent(value, 0, 1), 20);
    EXPECT_EQ(oui::UI::sliderCells(0.04f, 0, 1), 1);
    EXPECT_EQ(oui::UI::sliderCells(0, 0, 1), 0);
    // An empty range shows 0 % and no cells instead of dividing by zero.
    EXPECT_EQ(oui::UI::sliderPercent(5, 3, 3), 0);
    EXPECT_EQ(oui::UI::sliderCells(5, 3, 3), 0);
    EXPECT_EQ(oui::UI::sliderPercent(1, 2, 1), 0);
    const float g = 100 + 700 - 320;
    d.pointerMove(g - 8, 117);
    d.pointerPress(g - 8, 117);
    d.frame(page);
    EXPECT_FLOAT_EQ(value, 0);
    d.pointerMove(g + 227, 117);  // still inside the area: the far end
    d.frame(page);
    EXPECT_FLOAT_EQ(value, 1);
    d.pointerMove(g + 110, 300);  // left the area: the drag no longer changes it
    d.frame(page);
    EXPECT_FLOAT_EQ(value, 1);
    d.pointerRelease(g + 110, 300);
    d.frame(page);
    disabled = true;
    d.sounds.clear();
    d.frame(page, {Action::left});
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_FALSE(changed);
    EXPECT_EQ(d.soundCount(kError), 1);
    // A slider over an empty range draws and clamps without trouble.
    float z = 3;
    d.frame([&] { oui::ui().slider("z", {100, 200, 700, 34}, "none", z, 3, 3, 0.1f, ""); }, {Action::right});
    EXPECT_FLOAT_EQ(z, 3);
}

// A value off its step (a hand-edited config.json) is shown as it is: drawing it neither
// snaps it nor reports a change, so the caller writes nothing; the first key snaps it. A
// disabled slider answers each key or press with one error sound, never one per frame.
TEST(Slider, AValueShownIsKeptAndADisabledOneErrsOncePerAction) {
    uitest::FrameDriver d;
    float value = 0.33f;
    bool disabled = false;
    int changes = 0;
    auto page = [&] {
        oui::UI& u = oui::ui();
        u.disabled = disabled;
        changes += u.slider("v", {100, 100, 700, 34}, "volume", value, 0, 1, 0.1f, "");
        u.disabled = false;
    };
    for (bool off : {false, true}) {
        SCOPED_TRACE(off ? "disabled" : "enabled");
        disabled = off;
        d.sounds.clear();
        for (int i = 0; i < 5; ++i) d.frame(page);
        EXPECT_FLOAT_EQ(value, 0.33f);
        EXPECT_EQ(changes, 0);
        EXPECT_TRUE(d.sounds.empty());
    }
    d.frame(page, {Action::right});  // disabled: refused once
    EXPECT_FLOAT_EQ(value, 0.33f);
    EXPECT_EQ(d.soundCount(kError), 1);
    // A press on the disabled gauge errs once; dragging on along it stays quiet.
    const float g = 100 + 700 - 320;
    d.pointerMove(g + 20, 117);
    d.pointerPress(g + 20, 117);
    d.frame(page);
    for (int x = 40; x <= 200; x += 40) {
        d.pointerMove(g + float(x), 117);
        d.frame(page);
    }
    d.pointerRelease(g + 200, 117);
    d.frame(page);
    EXPECT_FLOAT_EQ(value, 0.33f);
    EXPECT_EQ(d.soundCount(kError), 2);
    EXPECT_EQ(changes, 0);
    // Enabled again, a key moves from the snapped value.
    disabled = false;
    d.frame(page, {Action::right});
    EXPECT_NEAR(value, 0.4f, 1e-6);
    EXPECT_EQ(changes, 1);
}

TEST(List, ArrowsAtTheEdgesGoToNavigationAndWheelScrolls) {
    uitest::FrameDriver d;
    std::vector<std::string> rows;
    for (int i = 0; i < 20; ++i) rows.push_back("row " + std::to_string(i));
    int sel = 0;
    bool chosen = false;
    auto page = [&] {
        oui::UI& u = oui::ui();
        chosen = u.list("l", {100, 100, 300, 120}, rows, sel, "", 24);
        u.button("below", {100, 300, 300, 40}, "below", "");
    };
    d.frame(page);
    ASSERT_EQ(oui::ui().focusId, "l");
    d.frame(page, {Action::down});
    EXPECT_EQ(sel, 1);
    EXPECT_EQ(oui::ui().focusId, "l");
    sel = 19;
    d.frame(page, {Action::down});  // the last row passes down on
    EXPECT_EQ(oui::ui().focusId, "below");
    d.frame(page, {Action::up});
    EXPECT_EQ(oui::ui().focusId, "l");
    d.frame(page, {Action::confirm});
    EXPECT_TRUE(chosen);
    oui::UI::Scroll* s = oui::ui().findScroll("list:l");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->offset, 15);  // the selection kept visible: 5 rows show
    d.pointerMove(200, 150);
    d.wheel(1);
    d.frame(page);
    EXPECT_FLOAT_EQ(s->offset, 13);  // one step is two rows
    for (int i = 0; i < 4; ++i) {
        d.wheel(0.25f);
        d.frame(page);
    }
    EXPECT_FLOAT_EQ(s->offset, 11);  // quarter steps add up to one
    // A click on another row selects it; on the selected row it chooses it.
    d.pointerPress(150, 100 + 24 * 2 + 5);
    d.frame(page);
    d.pointerRelease(150, 100 + 24 * 2 + 5);
    d.frame(page);
    EXPECT_EQ(sel, 13);
    EXPECT_FALSE(chosen);
    d.pointerPress(150, 100 + 24 * 2 + 5);
    d.frame(page);
    d.pointerRelease(150, 100 + 24 * 2 + 5);
    d.frame(page);
    EXPECT_TRUE(chosen);
}

TEST(TabBar, ShrinksToTwelveAndWraps) {
    uitest::FrameDriver d;
    const std::vector<std::string> tabs = {"play", "display", "audio", "controls", "game", "shortcuts", "data", "about"};
    int index = 0;
    bool changed = false;
    auto bar = [&](int width) { return [&, width] { changed = oui::ui().tabBar("tabs", {52, 100, width, 36}, tabs, index); }; };
    d.frame(bar(856), {Action::tabPrev});
    EXPECT_EQ(index, 7);
    EXPECT_TRUE(changed);
    d.frame(bar(856), {Action::tabNext});
    EXPECT_EQ(index, 0);
    d.click("tabs#3", bar(856));
    EXPECT_EQ(index, 3);
    // Far too narrow: the names shrink to 12 and stop there.
    d.frame(bar(50));
    const oui::Rect r0 = d.rectOf("tabs#0"), r1 = d.rectOf("tabs#1");
    float sum12 = 0;
    for (const auto& t : tabs) sum12 += oui::theme().textW(t, 12, oui::Role::Display);
    const float m = (50 - sum12) / 7;
    EXPECT_NEAR(r0.w, oui::theme().textW("play", 12, oui::Role::Display) + m, 1.0f);
    EXPECT_NEAR(r1.x - r0.x, oui::theme().textW("play", 12, oui::Role::Display) + m, 1.0f);
    // A message box blocks the shoulder shortcuts.
    oui::ui().modalOpen = true;
    d.frame(bar(856), {Action::tabNext});
    EXPECT_EQ(index, 3);
    oui::ui().modalOpen = false;
}

TEST(Text, BlockOvershootAndProgress) {
    uitest::FrameDriver d;
    oui::UI& u = oui::ui();
    const float lh = oui::theme().lineH(16, oui::Role::Body);
    // A rectangle shorter than a line still shows the line when it overshoots by less than 0.35 of it.
    EXPECT_EQ(u.textBlock({0, 0, 400, int(lh * 0.7f)}, "one line", 16, oui::pal::text, oui::Align::Left,
                          oui::Role::Body),
              int(std::ceil(lh)));
    EXPECT_EQ(u.textBlock({0, 0, 400, int(lh * 0.5f)}, "one line", 16, oui::pal::text, oui::Align::Left,
                          oui::Role::Body),
              0);
    EXPECT_GT(u.textHeight(60, "many words in a narrow column", 16, oui::Role::Body), 2 * lh);
    // Progress: 1.5 fills exactly; 0 draws only the frame.
    d.backend.draws.clear();
    u.progress({0, 0, 206, 20}, 1.5f, "");
    ASSERT_EQ(d.backend.draws.size(), 4u + 10u);
    const auto& last = d.backend.draws.back().v;
    EXPECT_FLOAT_EQ(last[1].x, 3 + 200);
    d.backend.draws.clear();
    u.progress({0, 0, 206, 20}, 0, "");
    EXPECT_EQ(d.backend.draws.size(), 4u);
}
