// The modal message box and the footer's button prompts in the names of the device in use.
#include <algorithm>

#include "ui/OrvUI.h"

namespace oui {

namespace {
constexpr Color kWhite{255, 255, 255, 255};
// Alpha 0 marks "no disc colour" in prompt glyphs.
constexpr Color kNone{0, 0, 0, 0};

// Draws an outline of thickness t from four strips. The side strips skip the corners so a
// translucent colour is not blended twice there.
void frameF(float x, float y, float w, float h, float t, Color c) {
    gfx().fillF(x, y, w, t, c);
    gfx().fillF(x, y + h - t, w, t, c);
    gfx().fillF(x, y + t, t, h - 2 * t, c);
    gfx().fillF(x + w - t, y + t, t, h - 2 * t, c);
}
}  // namespace

// Called every frame while the box is shown. It returns -1 until a button is chosen, then the
// chosen index.
int UI::messageBox(const std::string& key, const std::string& title, const std::string& body,
                   const std::vector<std::string>& buttons, Color titleColour) {
    // Set on each call, so the caller can tell a box was shown this frame.
    modalSeen = true;
    bool opening = false;
    // Focus is saved only when no box is open, so replacing one box with another still restores
    // the focus from before the first box.
    if (!modalOpen) savedFocus = focusId;
    if (!modalOpen || modalKey != key) {
        modalKey = key;
        modalOpen = true;
        // A new box focuses its first button, whose id follows the "#b<index>" scheme used below.
        focusId = key + "#b0";
        focusTime = now;
        opening = true;
    }
    // While inModal is set, open() lets this box's own widgets through even though modalOpen
    // blocks everything else.
    inModal = true;
    const RectF v = gfx().visible();
    gfx().fillF(v.x, v.y, v.w, v.h, {0, 0, 0, 180});
    const int bh = textHeight(580, body, 16, Role::Body);
    // The box grows with the body text, capped at 600, and is centred on y 320. Example: a body
    // 100 high gives H 266 and Y 187.
    const int H = std::min(bh + 166, 600);
    const int Y = 320 - H / 2;
    gfx().fillF(160, Y, 640, H, {0, 0, 0, 230});
    theme().band({160, Y, 640, H}, false, 1.4f);
    gfx().fillF(160, Y, 640, 1.5f, pal::pink.fade(0.8f));
    gfx().fillF(160, Y + H - 1.5f, 640, 1.5f, pal::purple.fade(0.8f));
    theme().star(190, Y + 50.0f, 14, pal::pink, float(0.5 * now), Blend::Normal);
    theme().text(title, 208, Y + 34.0f, 24, titleColour, Align::Left, 560, Role::Display);
    // The body starts at 394 - H / 2, which is Y + 74, just below the title.
    textBlock({190, 394 - H / 2, 580, bh + 4}, body, 16, pal::textSoft, Align::Left, Role::Body);
    if (buttons.empty()) {
        inModal = false;
        // With no buttons the box is only drawn and reports -1; modalOpen stays set.
        return -1;
    }
    std::vector<int> widths;
    int row = 0;
    for (const std::string& b : buttons) {
        // Each button is at least 130 wide, or its label width plus 40 when that is larger.
        widths.push_back(std::max(130, int(theme().textW(b, 16, Role::Display)) + 40));
        row += widths.back();
    }
    row += 16 * int(buttons.size() - 1);
    // The row, including 16-unit gaps, is centred in the 640-wide box. Example: buttons 130 and
    // 150 give row 296 and a first x of 332.
    int bx = 160 + (640 - row) / 2;
    int answer = -1;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (button(key + "#b" + std::to_string(i), {bx, Y + H - 62, widths[i], 40}, buttons[i], "", Align::Centre))
            answer = int(i);
        bx += widths[i] + 16;
    }
    // Cleared before the back check, so widgets drawn after the box are blocked again.
    inModal = false;
    int result;
    if (input().back) {
        theme().sndBack();
        // Back answers with the last button. On the frame the box opens, nothing is answered, so
        // the same press that opened it cannot also close it.
        result = opening ? -1 : int(buttons.size()) - 1;
    } else {
        result = opening ? -1 : answer;
    }
    // Answering closes the box, gives the saved focus back and sets modalAnswered, so that focus
    // survives this frame's settling.
    if (result >= 0) {
        modalOpen = false;
        modalKey.clear();
        focusId = savedFocus;
        modalAnswered = true;
    }
    return result;
}

PromptGlyph promptGlyph(Action a, Device d) {
    const int i = int(a);
    if (d == Device::Keyboard) {
        // Indexed by the Action number. The four directions share "arrows".
        static const char* names[] = {"arrows", "arrows", "arrows", "arrows", "enter", "esc",
                                      "q",      "e",      "f5",     "x",      "r"};
        return {names[i], kNone, 0, true};
    }
    // On pads, the four directions show a plain "+" with no disc.
    if (i <= int(Action::right)) return {"+", kNone, 0, false};
    switch (d) {
        case Device::Xbox: {
            switch (a) {
                case Action::confirm: return {"A", {46, 139, 58, 255}, 0, false};
                case Action::back: return {"B", {179, 38, 58, 255}, 0, false};
                case Action::tabPrev: return {"LB", kNone, 0, false};
                case Action::tabNext: return {"RB", kNone, 0, false};
                case Action::start: return {"start", kNone, 0, false};
                case Action::x: return {"X", {45, 91, 184, 255}, 0, false};
                default: return {"Y", {184, 154, 30, 255}, 0, false};
            }
        }
        case Device::PlayStation: {
            switch (a) {
                // PlayStation face buttons carry no text; shapes 1 to 4 are drawn instead (cross,
                // circle, square, triangle).
                case Action::confirm: return {"", kNone, 1, false};
                case Action::back: return {"", kNone, 2, false};
                case Action::tabPrev: return {"L1", kNone, 0, false};
                case Action::tabNext: return {"R1", kNone, 0, false};
                case Action::start: return {"options", kNone, 0, false};
                case Action::x: return {"", kNone, 3, false};
                default: return {"", kNone, 4, false};
            }
        }
        // Every device other than keyboard, Xbox and PlayStation gets the Nintendo labels.
        default: {
            // The Nintendo labels sit on other positions: confirm is the bottom face button "B".
            switch (a) {
                case Action::confirm: return {"B", kNone, 0, false};
                case Action::back: return {"A", kNone, 0, false};
                case Action::tabPrev: return {"L", kNone, 0, false};
                case Action::tabNext: return {"R", kNone, 0, false};
                case Action::start: return {"+", kNone, 0, false};
                case Action::x: return {"Y", kNone, 0, false};
                default: return {"X", kNone, 0, false};
            }
        }
    }
}

void UI::prompts(const Rect& r, const std::vector<Prompt>& entries) {
    // Entries are laid out left to right, centred vertically on the rect's middle.
    const float cy = float(r.y + r.h / 2);
    float x = float(r.x);
    Theme& t = theme();
    for (const Prompt& p : entries) {
        const PromptGlyph g = promptGlyph(p.action, input().device);
        float w;
        // Key caps are an outlined box sized to the text plus 14, followed by a 6-unit gap.
        if (g.keyCap) {
            const float tw = t.textW(g.text, 15, Role::Body);
            frameF(x, cy - 11, tw + 14, 22, 1, {255, 255, 255, 150});
            t.textMid(g.text, x, cy - 11, 22, 15, kWhite, Align::Centre, tw + 14, Role::Body);
            w = tw + 14 + 6;
        } else if (g.shape != 0) {
            gfx().fillEllipse(x + 11, cy, 10.5f, 10.5f, {0, 0, 0, 200}, 32);
            gfx().ellipse(x + 11, cy, 10.5f, 10.5f, 1.2f, {255, 255, 255, 140}, 32);
            const float cx = x + 11;
            // Shape 1 is two crossing lines, 2 a small circle, 3 a square outline, and anything
            // else a closed triangle.
            switch (g.shape) {
                case 1:
                    gfx().line(cx - 5, cy - 5, cx + 5, cy + 5, 1.6f, {127, 178, 255, 255});
                    gfx().line(cx + 5, cy - 5, cx - 5, cy + 5, 1.6f, {127, 178, 255, 255});
                    break;
                case 2: gfx().ellipse(cx, cy, 5.5f, 5.5f, 1.6f, {255, 107, 107, 255}, 24); break;
                case 3: frameF(cx - 5, cy - 5, 11, 11, 1.6f, {255, 138, 216, 255}); break;
                default: {
                    const float tri[] = {cx - 6, cy + 4.5f, cx, cy - 6, cx + 6, cy + 4.5f};
                    gfx().polyline(tri, 3, 1.6f, {95, 227, 176, 255}, true);
                }
            }
            w = 28;
        } else if (g.text.size() == 1) {
            // Single-letter glyphs sit on a disc in their own colour. When the glyph has no colour
            // (alpha 0), a dark grey disc is used.
            gfx().fillEllipse(x + 11, cy, 10.5f, 10.5f, g.disc.a ? g.disc : Color{20, 20, 20, 220}, 32);
            gfx().ellipse(x + 11, cy, 10.5f, 10.5f, 1.2f, {255, 255, 255, 140}, 32);
            t.textMid(g.text, x, cy - 11, 22, 15, kWhite, Align::Centre, 22, Role::Body);
            w = 28;
        } else {
            // Longer names such as "LB" or "options" get a filled, outlined badge of text width
            // plus 16.
            const float tw = t.textW(g.text, 15, Role::Body);
            gfx().fillF(x, cy - 10, tw + 16, 20, {20, 20, 20, 220});
            frameF(x, cy - 10, tw + 16, 20, 1, {255, 255, 255, 140});
            t.textMid(g.text, x, cy - 10, 20, 15, kWhite, Align::Centre, tw + 16, Role::Body);
            w = tw + 16 + 6;
        }
        x += w;
        if (!p.label.empty()) {
            t.textMid(p.label, x, cy - 12, 24, 15, pal::textSoft, Align::Left, 0, Role::Body);
            x += t.textW(p.label, 15, Role::Body) + 22;
        }
        // The check comes after drawing, so the entry that crosses the right edge is still drawn
        // and only later ones are dropped.
        if (x > r.x + r.w) break;
    }
}

}  // namespace oui
