// Message box and button prompts: opening frame, back, layout, focus restore; glyph tables and row width.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include "key_event.h"
#include "ui_harness.h"

using oui::Action;
using oui::Device;

namespace {
// The back sound; tests count how often it plays to see that a back press was heard.
const char* kBack = "oa_SE_quit.caf";
}

// page draws two page buttons and then, while show is set, the box. answer starts at -2, so "never
// called" is told apart from -1, the box's "no answer yet".
class MessageBoxTest : public ::testing::Test {
protected:
    uitest::FrameDriver d;
    bool show = true;
    int answer = -2;
    std::string body = "Short body.";
    std::vector<std::string> buttons = {"keep", "revert"};
    std::function<void()> page = [this] {
        oui::UI& u = oui::ui();
        u.button("page.a", {100, 100, 200, 40}, "a", "");
        u.button("page.b", {100, 200, 200, 40}, "b", "");
        if (show) answer = u.messageBox("box", "keep these settings?", body, buttons);
    };
};

TEST_F(MessageBoxTest, OpeningFrameNeverAnswers) {
    // The confirm on the opening frame is ignored: the box returns -1, goes modal and focuses its
    // first button.
    d.frame(page, {Action::confirm});
    EXPECT_EQ(answer, -1);
    EXPECT_TRUE(oui::ui().modalOpen);
    EXPECT_EQ(oui::ui().focusId, "box#b0");
    d.frame(page, {Action::confirm});
    EXPECT_FALSE(d.registered("page.a"));  // only the box's buttons exist while it is open
    // The second frame's confirm answers with index 0, the focused button, and closes the modal.
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(oui::ui().modalOpen);
}

TEST_F(MessageBoxTest, BackAnswersWithTheLastButtonButNotWhenOpening) {
    oui::ui().focusId = "page.b";
    // Back on the opening frame plays the back sound but gives no answer.
    d.frame(page, {Action::back});
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(d.soundCount(kBack), 1);
    d.frame(page, {Action::right});
    EXPECT_EQ(oui::ui().focusId, "box#b1");
    d.frame(page, {Action::left});
    // Back answers with the last button's index even though focus is on b0. It then returns the
    // focus held before the box opened.
    d.frame(page, {Action::back});
    EXPECT_EQ(answer, 1);  // the last button, whatever has the focus
    EXPECT_EQ(oui::ui().focusId, "page.b");  // the focus comes back
    EXPECT_FALSE(oui::ui().back());
}

TEST_F(MessageBoxTest, AHeldReturnKeyDoesNotAnswerTheNextBox) {
    d.frame(page);
    // The OS repeats a held Return: the box must wait for a fresh press.
    for (int i = 0; i < 3; ++i) {
        oui::Input& in = oui::input();
        in.beginFrame();
        // Each of the three frames gets only an OS repeat of Return, driven by hand without
        // d.frame's action injection.
        in.handle(ovtest::keyEvent(SDLK_RETURN, true, SDL_KMOD_NONE, true));
        in.endFrame(d.time);
        oui::ui().beginFrame(d.time);
        page();
        oui::ui().endFrame();
        d.time += 0.05;
        EXPECT_EQ(answer, -1);
    }
}

TEST_F(MessageBoxTest, AbandonedBoxRestoresTheFocus) {
    oui::ui().focusId = "page.b";
    d.frame(page);
    // Stopping the call without an answer must still close the modal and give back the earlier
    // focus.
    show = false;
    d.frame(page);
    EXPECT_FALSE(oui::ui().modalOpen);
    EXPECT_EQ(oui::ui().focusId, "page.b");
}

TEST_F(MessageBoxTest, LayoutCentresButtonsAndCapsHeight) {
    d.frame(page);
    const oui::Rect keep = d.rectOf("box#b0"), revert = d.rectOf("box#b1");
    EXPECT_EQ(keep.w, 130);  // short labels: the minimum width
    // The buttons sit 16 units apart.
    EXPECT_EQ(revert.x - (keep.x + keep.w), 16);
    // The space left of the buttons equals the space right of them, plus one unit when the spare
    // width is odd.
    EXPECT_EQ(keep.x - 160, 800 - (revert.x + revert.w) + ((640 - (keep.w + revert.w + 16)) % 2));
    body.clear();
    for (int i = 0; i < 1000; ++i) body += "word ";
    buttons = {"close"};
    // Hiding the box for one frame makes it open again and lay out the long body and single button
    // afresh.
    show = false;
    d.frame(page);
    show = true;
    d.frame(page);
    const oui::Rect close = d.rectOf("box#b0");
    EXPECT_EQ(close.y, 320 - 300 + 600 - 62);  // capped at 600 high
}

TEST(Prompts, GlyphsPerDevice) {
    struct Case {
        Action a;
        Device dev;
        std::string text;
        int shape;
        bool keyCap;
    } cases[] = {
        {Action::up, Device::Keyboard, "arrows", 0, true},  {Action::confirm, Device::Keyboard, "enter", 0, true},
        {Action::y, Device::Keyboard, "r", 0, true},        {Action::left, Device::Xbox, "+", 0, false},
        {Action::confirm, Device::Xbox, "A", 0, false},     {Action::tabNext, Device::Xbox, "RB", 0, false},
        {Action::confirm, Device::PlayStation, "", 1, false}, {Action::back, Device::PlayStation, "", 2, false},
        {Action::x, Device::PlayStation, "", 3, false},     {Action::y, Device::PlayStation, "", 4, false},
        {Action::start, Device::PlayStation, "options", 0, false},
        {Action::confirm, Device::Nintendo, "B", 0, false}, {Action::back, Device::Nintendo, "A", 0, false},
        {Action::x, Device::Nintendo, "Y", 0, false},       {Action::start, Device::Nintendo, "+", 0, false},
    };
    for (const Case& c : cases) {
        const oui::PromptGlyph g = oui::promptGlyph(c.a, c.dev);
        EXPECT_EQ(g.text, c.text) << int(c.a) << " " << int(c.dev);
        EXPECT_EQ(g.shape, c.shape) << int(c.a) << " " << int(c.dev);
        EXPECT_EQ(g.keyCap, c.keyCap);
    }
    // The Xbox confirm glyph also carries a fixed green disc colour.
    EXPECT_EQ(oui::promptGlyph(Action::confirm, Device::Xbox).disc, (oui::Color{46, 139, 58, 255}));
}

TEST(Prompts, RowStopsAfterTheEntryThatCrossesTheEdge) {
    uitest::FrameDriver d;
    oui::input().device = Device::Xbox;
    const std::vector<oui::Prompt> row = {{Action::confirm, "choose"}, {Action::back, "back"}, {Action::x, "test"}};
    d.backend.draws.clear();
    // A 2000-wide row fits all three entries, giving the full draw count that the narrow row is
    // compared against.
    oui::ui().prompts({0, 0, 2000, 30}, row);
    const size_t all = d.backend.draws.size();
    d.backend.draws.clear();
    oui::ui().prompts({0, 0, 10, 30}, row);  // the first entry crosses the edge: it alone is drawn
    const size_t first = d.backend.draws.size();
    EXPECT_GT(first, 2u);
    EXPECT_LT(first, all);
    // A PlayStation confirm is a cross of two blue strokes on a dark disc.
    oui::input().device = Device::PlayStation;
    d.backend.draws.clear();
    oui::ui().prompts({0, 0, 2000, 30}, {{Action::confirm, ""}});
    // Four draws for the lone glyph; the third is a stroke whose blue channel must be 1.
    ASSERT_EQ(d.backend.draws.size(), 4u);
    EXPECT_NEAR(d.backend.draws[2].v[0].b, 1.0f, 1e-6);
    // The family is set back to Keyboard so later tests start from it.
    oui::input().device = Device::Keyboard;
}
