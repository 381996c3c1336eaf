// The widgets: buttons, settings rows, free area, list, tab bar, text, progress bar, decorations.
#include <algorithm>
#include <cmath>

#include "ui/OrvUI.h"

namespace oui {

namespace {
Theme& th() { return theme(); }
constexpr Color kWhite{255, 255, 255, 255};
}  // namespace

// Rounds to a whole percent and does not clamp: 0.5 in 0..1 gives 50, and a value past max shows
// above 100.
int UI::sliderPercent(float value, float min, float max) {
    if (!(max > min)) return 0;  // an empty range shows 0 %, never a division by zero
    return int(std::lround(100.0f * (value - min) / (max - min)));
}

// Gives 0 to 10 cells, and any value above min shows at least one: f = 0.03 rounds to 0 but shows
// 1.
int UI::sliderCells(float value, float min, float max) {
    if (!(max > min)) return 0;
    const float f = std::clamp((value - min) / (max - min), 0.0f, 1.0f);
    const int n = int(std::lround(10 * f));
    return f > 0 ? std::max(n, 1) : n;
}

// ---------------------------------------------------------------- buttons

bool UI::button(const std::string& id, const Rect& r, const std::string& label, const std::string& help,
                Align align) {
    // Registration comes first, so hover focus is settled before drawing; activation is checked
    // last.
    reg(id, r, help);
    const Input& in = input();
    const int s = shakeX(id);
    // The pressed look lasts only while the pointer is held on the button that took the press.
    const bool pressed = in.pointerDown && in.usingPointer && pressedId == id && pointerIn(r);
    const bool f = focused(id);
    if (f) {
        th().band({r.x + s, r.y, r.w, r.h}, true, 0.8f);
        gfx().fillF(r.x + s, r.y, 2, r.h, pal::focus.fade(0.9f));
        gfx().fillF(r.x + r.w + s - 2, r.y, 2, r.h, pal::focus.fade(0.9f));
    }
    const Color col = disabled ? pal::textDim.fade(0.7f) : f ? pal::focus : pal::text;
    // Centred labels use the whole width; other alignments pad 12 px on each side.
    const float p = align == Align::Centre ? 0 : 12;
    th().textMid(glitch(id, label), r.x + s + p, r.y + (pressed ? 1 : 0), r.h, 16, col, align, r.w - 2 * p,
                 Role::Display);
    return activated(id, r);
}

// While focused, the pink glow pulses between 0.75 and 1 of its 0.35 strength, and the two stars
// turn in opposite directions unless the button is disabled.
bool UI::bigButton(const std::string& id, const Rect& r, const std::string& label, const std::string& help) {
    reg(id, r, help);
    const Input& in = input();
    const int s = shakeX(id);
    const bool pressed = in.pointerDown && in.usingPointer && pressedId == id && pointerIn(r);
    const bool f = focused(id);
    Color col = disabled ? pal::textDim : pal::text;
    if (f) {
        th().glow(r.x + s + r.w / 2.0f, r.y + r.h / 2.0f, 1.1f * r.w,
                  pal::pink.fade(0.35f * (0.75f + 0.25f * float(std::sin(3 * now)))));
        col = disabled ? pal::textDim : pal::focus;
        if (!disabled) {
            th().star(r.x + s - 6.0f, r.y + r.h / 2.0f, 18, kWhite, float(0.8 * now), Blend::Normal);
            th().star(r.x + r.w + s + 6.0f, r.y + r.h / 2.0f, 18, kWhite, float(-0.8 * now), Blend::Normal);
        }
    }
    th().textMid(glitch(id, label), r.x + s, r.y + (pressed ? 2 : 0), r.h, 64, col, Align::Centre, r.w,
                 Role::Display);
    return activated(id, r);
}

// ---------------------------------------------------------------- settings rows

namespace {
// The row label is inset 16 px and follows the error shake s.
void rowLabel(UI& u, const std::string& id, const Rect& r, const std::string& label, int s) {
    th().textMid(u.glitch(id, label), r.x + 16.0f + s, r.y, r.h, 16, u.labelColor(id), Align::Left, 0, Role::Display);
}
}  // namespace

bool UI::toggle(const std::string& id, const Rect& r, const std::string& label, bool& value, const std::string& help,
                const std::string& onText, const std::string& offText) {
    reg(id, r, help);
    rowBack(id, r);
    const int s = shakeX(id);
    const bool f = focused(id);
    rowLabel(*this, id, r, label, s);
    th().oval(r.x + r.w - 142.0f + s, r.y + r.h / 2.0f - 8.6747f, 24, value, f, disabled ? 0.35f : 1.0f);
    const Color tc = disabled ? pal::textDim.fade(0.7f) : value ? (f ? pal::text : pal::textSoft) : pal::textDim;
    th().textMid(value ? onText : offText, r.x + r.w - 108.0f + s, r.y, r.h, 17, tc, Align::Left, 96, Role::Body);
    const Input& in = input();
    // Left or right flips the value, and consumeH keeps endFrame from also moving focus sideways
    // off the row.
    if (f && open() && (in.left || in.right)) {
        consumeH = true;
        if (disabled) {
            errorFeedback();
            return false;
        }
        th().sndStep();
        value = !value;
        activated(id, r);  // its own feedback only; the arrow already flipped the value
        return true;
    }
    // A click or the confirm key flips the value.
    if (activated(id, r)) {
        value = !value;
        return true;
    }
    return false;
}

bool UI::selector(const std::string& id, const Rect& r, const std::string& label,
                  const std::vector<std::string>& options, int& index, const std::string& help) {
    reg(id, r, help);
    rowBack(id, r);
    const int count = int(options.size());
    // With no options the row background is drawn and index is left as it is.
    if (count == 0) return false;
    // Writes the clamped index back into the caller's variable.
    index = std::clamp(index, 0, count - 1);
    const int s = shakeX(id);
    const bool f = focused(id);
    rowLabel(*this, id, r, label, s);
    // The value column is at least 260 px or 42% of the row, whichever is more: an 800 px row
    // gives 336.
    const int C = std::max(260, int(0.42f * r.w));
    const int D = r.x + r.w - C - 8;
    const Color cc = disabled ? pal::textDim.fade(0.5f) : f ? pal::focus : pal::textDim;
    // A constant time holds the chevrons still unless the row is focused.
    const double t = f ? now : 0;
    th().chevron(D + 14.0f + s, r.y + r.h / 2.0f, 14, false, t, cc);
    th().chevron(r.x + r.w - 22.0f + s, r.y + r.h / 2.0f, 14, true, t, cc);
    const Color vc = disabled ? pal::textDim.fade(0.7f) : f ? pal::text : pal::textSoft;
    th().textMid(th().ellipsize(options[index], 17, C - 52.0f, Role::Body, false), D + 26.0f + s, r.y, r.h, 17, vc,
                 Align::Centre, C - 52.0f, Role::Body);
    const Input& in = input();
    int delta = 0;
    if (f && open()) {
        if (in.left) {
            // Left and right pressed together count as +1.
            delta = in.right ? 1 : -1;
            consumeH = true;
        } else if (in.right) {
            delta = 1;
            consumeH = true;
        }
    }
    const Rect leftArea{D, r.y, 44, r.h}, rightArea{r.x + r.w - 52, r.y, 44, r.h};
    const bool onChevron = pointerIn(leftArea) || pointerIn(rightArea);
    // The chevrons have their own ids, so a press on one is not also taken as a row click. The
    // confirm key steps forward only when no arrow or click already moved the choice.
    if (clicked(id + "#l", leftArea)) delta = -1;
    else if (clicked(id + "#r", rightArea)) delta = 1;
    else if (!(in.pointerPressed && onChevron) && clicked(id, r)) delta = 1;
    else if (delta == 0 && f && open() && in.confirm) delta = 1;
    if (delta == 0) return false;
    // A disabled selector, or one with a single option, answers any change with error feedback.
    if (disabled || count < 2) {
        errorFeedback();
        return false;
    }
    // Wraps both ways: with count 3, index 0 and delta -1, it gives (3 + -1) % 3 = 2.
    index = (count + (index + delta) % count) % count;
    th().sndStep();
    return true;
}

bool UI::slider(const std::string& id, const Rect& r, const std::string& label, float& value, float min, float max,
                float step, const std::string& help, const std::string& valueText) {
    reg(id, r, help);
    rowBack(id, r);
    const int s = shakeX(id);
    const bool f = focused(id);
    rowLabel(*this, id, r, label, s);
    // The gauge starts 320 px from the row's right edge. Ten 22 px cells span 220 px, which
    // matches the pointer mapping below.
    const float g = r.x + r.w - 320.0f + s;
    th().gauge(g, r.y + r.h / 2.0f - 7.9518f, 22, sliderCells(value, min, max), f, disabled ? 0.4f : 1.0f);
    const std::string vt = valueText.empty() ? std::to_string(sliderPercent(value, min, max)) + "%" : valueText;
    const Color vc = disabled ? pal::textDim.fade(0.7f) : f ? pal::text : pal::textSoft;
    th().textMid(vt, r.x + r.w - 12.0f + s - 74, r.y, r.h, 17, vc, Align::Right, 74, Role::Body);
    const float old = value;
    const Input& in = input();
    // What the user did this frame; a value merely shown is never snapped or clamped, so a
    // value off its step (edited by hand) is not written back by drawing it.
    bool keyed = false, pressed = false, dragged = false;
    if (f && open()) {
        if (in.left) {
            value -= step;
            consumeH = true;
            keyed = true;
        }
        if (in.right) {
            value += step;
            consumeH = true;
            keyed = true;
        }
    }
    if (in.usingPointer && open()) {
        // The hit area adds an 8 px margin on the left and is 236 px wide.
        const Rect area{int(g) - 8, r.y, 236, r.h};
        pressed = in.pointerPressed && pointerIn(area);
        // A drag continues only while the press began on this slider and the pointer stays within
        // the area.
        dragged = !pressed && in.pointerDown && pressedId == id && pointerIn(area);
        if (pressed || dragged) {
            pressedId = id;
            // The pointer maps linearly over 220 px, so 110 px past g gives the middle of the
            // range.
            value = min + std::clamp((in.pointerX - g) / 220.0f, 0.0f, 1.0f) * (max - min);
            focus(id);
        }
    }
    if (!keyed && !pressed && !dragged) return false;
    // hi keeps the clamp bounds in order even if max is below min; the range then collapses to
    // min.
    const float hi = std::max(min, max);
    value = std::clamp(value, min, hi);
    // Snaps to the step grid counted from min: with min 0 and step 0.1, 0.46 becomes 0.5.
    if (step > 0) value = min + step * std::round((value - min) / step);
    // Any change at all restores the old value when the slider is disabled.
    if (std::fabs(value - old) > 0.000001f) {
        if (disabled) {
            value = old;
            // One error per key or press; dragging on along a disabled slider stays quiet.
            if (keyed || pressed) errorFeedback();
            return false;
        }
        th().sndStep();
        return true;
    }
    return false;
}

bool UI::action(const std::string& id, const Rect& r, const std::string& label, const std::string& valueText,
                const std::string& help, Color valueColour) {
    reg(id, r, help);
    rowBack(id, r);
    const int s = shakeX(id);
    rowLabel(*this, id, r, label, s);
    // The same value column as selector, with the value text right-aligned in it.
    const int C = std::max(260, int(0.42f * r.w));
    const Color vc = focused(id) ? pal::text : valueColour;
    th().textMid(th().ellipsize(valueText, 17, C - 26.0f, Role::Body, false), r.x + r.w - C - 8.0f + s, r.y, r.h, 17,
                 vc, Align::Right, C - 18.0f, Role::Body);
    return activated(id, r);
}

// ---------------------------------------------------------------- area, list, tab bar

bool UI::area(const std::string& id, const Rect& r, const std::string& help, bool captureArrows) {
    // While focused, captureArrows blocks navigation on both axes so the arrows stay with whatever
    // draws inside. The area tracks its own press and release, so a press here is not later taken
    // as another item's click.
    reg(id, r, help);
    const bool f = focused(id);
    if (f) {
        gfx().frame(r, 1.5f, pal::focus.fade(0.8f));
        if (captureArrows) consumeH = consumeV = true;
    }
    if (open()) {
        const Input& in = input();
        if (in.pointerPressed && pointerIn(r)) pressedId = id;
        if (in.pointerReleased && pointerIn(r) && pressedId == id) pressedId.clear();
    }
    return f;
}

// The list keeps its scroll state in scrolls under "list:" plus the id. Here the offset counts
// rows, not pixels.
bool UI::list(const std::string& id, const Rect& r, const std::vector<std::string>& rows, int& selected,
              const std::string& help, int rowH) {
    reg(id, r, help);
    const std::string name = "list:" + id;
    Scroll* sc = findScroll(name);
    if (!sc) {
        Scroll fresh;
        fresh.name = name;
        scrolls.push_back(fresh);
        sc = &scrolls.back();
    }
    const int count = int(rows.size());
    rowH = std::max(rowH, 1);
    selected = std::clamp(selected, 0, std::max(count - 1, 0));
    // Visible rows, at least one: a height of 200 with rowH 30 gives 6.
    const int v = std::max(1, r.h / rowH);
    int first = int(sc->offset);
    bool result = false;
    const bool f = focused(id);
    const Input& in = input();
    if (f && open() && count > 0) {
        if (in.up && selected > 0) {
            --selected;
            consumeV = true;
            th().sndMove();
        }
        if (in.down && selected < count - 1) {
            ++selected;
            consumeV = true;
            th().sndMove();
        }
        if (in.confirm) {
            th().sndConfirm();
            result = true;
        }
    }
    // Each whole wheel step moves the view two rows.
    if (in.usingPointer && pointerIn(r) && in.wheel != 0) {
        // Small wheel steps (touchpads) add up until they make a whole step.
        sc->wheelRest += in.wheel;
        const int steps = int(sc->wheelRest);
        sc->wheelRest -= float(steps);
        first -= 2 * steps;
    }
    // After a key moves the selection, the view shifts just enough to show the selected row.
    if (f && open() && (in.up || in.down)) {
        if (selected < first) first = selected;
        if (selected >= first + v) first = selected - v + 1;
    }
    // The first visible row stays between 0 and count minus visible rows, so a short list never
    // scrolls.
    first = std::clamp(first, 0, std::max(0, count - v));
    sc->offset = sc->target = float(first);
    sc->view = r;
    gfx().fillF(r.x, r.y, r.w, r.h, {0, 0, 0, 110});
    gfx().pushClip(r);
    for (int i = first; i < first + v && i < count; ++i) {
        const Rect row{r.x, r.y + (i - first) * rowH, r.w - 8, rowH};
        Color tc = pal::textSoft;
        if (i == selected) {
            th().band(row, f, f ? 1.0f : 0.7f);
            tc = f ? pal::focus : pal::text;
        }
        th().textMid(rows[i], r.x + 10.0f, float(row.y), float(rowH), 16, tc, Align::Left, 0, Role::Body);
        // Releasing on the already selected row confirms it; releasing on another row selects it.
        // Either way the list takes focus.
        if (open() && in.usingPointer && in.pointerReleased && pointerIn(row)) {
            if (i == selected) {
                th().sndConfirm();
                result = true;
            } else {
                th().sndMove();
            }
            selected = i;
            focus(id);
        }
    }
    gfx().popClip();
    if (count > v) {
        gfx().fillF(r.x + r.w - 3, r.y, 2, r.h, {255, 255, 255, 40});
        // The thumb has a minimum of 12 px and moves with the first visible row.
        const int thumb = std::max(12, v * r.h / count);
        gfx().fillF(r.x + r.w - 3, r.y + float(r.h - thumb) * first / std::max(1, count - v), 2, thumb, pal::pink);
    }
    return result;
}

// Shrinks the label size in 0.5 px steps, at most 16 times (down to 12 px), until the labels plus
// a 22 px gap between each pair fit in r.w. An empty tab list returns at once.
bool UI::tabBar(const std::string& id, const Rect& r, const std::vector<std::string>& tabs, int& index) {
    const int count = int(tabs.size());
    if (count == 0) return false;
    const int old = index;
    float size = 20;
    std::vector<float> widths(count);
    auto measure = [&] {
        float sum = 0;
        for (int j = 0; j < count; ++j) sum += widths[j] = th().textW(tabs[j], size, Role::Display);
        return sum;
    };
    float sum = measure();
    for (int n = 0; n < 16 && r.w < (count - 1) * 22 + sum; ++n) {
        size -= 0.5f;
        sum = measure();
    }
    // The leftover width is shared between the gaps and capped at 48 px; it can go negative if the
    // labels still do not fit. With r.w 600, labels 400 and 3 tabs, 100 is capped to 48.
    const float m = std::min(48.0f, (r.w - sum) / (count > 1 ? count - 1 : 1));
    float x = r.x;
    const Input& in = input();
    for (int j = 0; j < count; ++j) {
        const std::string tid = id + "#" + std::to_string(j);
        // Each tab's hit area reaches half a gap past each side of its label.
        const Rect tr{int(x - m / 2), r.y, int(widths[j] + m), r.h};
        reg(tid, tr, "");
        const bool f = focused(tid);
        std::string nameText = tabs[j];
        Color col;
        if (f) {
            th().band(tr, true, 0.8f);
            nameText = glitch(tid, nameText);
            col = j == index ? pal::focus : pal::text;
        } else {
            col = j == index ? pal::focus : pal::textSoft;
        }
        th().textMid(nameText, x, r.y, r.h, size, col, Align::Left, 0, Role::Display);
        if (j == index) gfx().fillF(x, r.y + r.h - 3.0f, widths[j], 2, pal::focus);
        // A click or the confirm key on a tab selects it.
        if (clicked(tid, tr) || (f && open() && in.confirm)) index = j;
        x += widths[j] + m;
    }
    // Previous and next tab keys wrap around, and are ignored while a modal is open.
    if (!modalOpen) {
        if (in.tabPrev) index = (index - 1 + count) % count;
        if (in.tabNext) index = (index + 1) % count;
    }
    if (index != old) {
        th().sndMove();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- text and decorations

namespace {
// Display text in Poiret comes back as a single line unless always is set. textHeight sets always,
// so its line count can differ from what textBlock draws for such text.
std::vector<std::string> wrapFor(const std::string& text, float size, Role role, float width, bool always) {
    Theme& t = th();
    if (role == Role::Display && !always && !t.displayIsBitmap()) return {text};
    const float eff = role == Role::Body ? t.bodySize(size) : t.displaySize(size);
    return t.font(role).wrap(text, eff, width);
}
}  // namespace

int UI::textBlock(const Rect& r, const std::string& text, float size, Color c, Align align, Role role) {
    const std::vector<std::string> lines = wrapFor(text, size, role, float(r.w), false);
    const float lh = th().lineH(size, role);
    float y = r.y;
    for (const std::string& line : lines) {
        // The last line may hang past the bottom by up to 35% of a line height. The return value
        // is the height actually used.
        if (y + lh > r.y + r.h + 0.35f * lh) break;
        th().text(line, r.x, y, size, c, align, r.w, role);
        y += lh;
    }
    return int(std::ceil(y - r.y));
}

int UI::textHeight(int width, const std::string& text, float size, Role role) {
    const size_t n = wrapFor(text, size, role, float(width), true).size();
    return int(std::ceil(n * th().lineH(size, role)));
}

void UI::progress(const Rect& r, float fraction, const std::string& caption) {
    gfx().frame(r, 1, {255, 255, 255, 120});
    // Inside a 3 px inset, the bar runs through ten segments, each a gradient between neighbouring
    // gauge colours. The segment the fill ends in gets its right colour blended by how far it is
    // filled. With N 200 and fraction 0.25, segments 0 and 1 fill completely and segment 2 fills
    // 10 of its 20 px, blended halfway.
    const int x0 = r.x + 3, y0 = r.y + 3, h = r.h - 6, N = r.w - 6;
    const int fillEnd = x0 + int(std::lround(N * std::clamp(fraction, 0.0f, 1.0f)));
    for (int k = 0; k < 10; ++k) {
        const int sx = x0 + (k * N) / 10, ex = x0 + ((k + 1) * N) / 10;
        const int end = std::min(ex, fillEnd);
        if (end <= sx) break;
        if (k == 9) {
            gfx().fillF(sx, y0, end - sx, h, pal::gauge[9]);
        } else {
            const Color right = Color::lerp(pal::gauge[k], pal::gauge[k + 1], float(end - sx) / std::max(1, ex - sx));
            gfx().gradientH({sx, y0, end - sx, h}, pal::gauge[k], right);
        }
    }
    // The caption is centred 24 px above the bar.
    if (!caption.empty()) th().text(caption, r.x, r.y - 24.0f, 16, pal::textSoft, Align::Centre, r.w, Role::Body);
}

void UI::section(const Rect& r, const std::string& title) {
    th().star(r.x + 8.0f, r.y + r.h / 2.0f, 11, pal::pink, 0, Blend::Normal);
    th().textMid(title, r.x + 22.0f, r.y, r.h, 12.8f, pal::textDim, Align::Left, 0, Role::Display);
    // The rule starts 12 px after the end of the title text and stops 10 px short of the right
    // edge; it is skipped when there is no room.
    const float x0 = r.x + 34 + th().textW(title, 12.8f, Role::Display), x1 = r.x + r.w - 10.0f;
    if (x1 > x0) gfx().fillF(x0, r.y + r.h / 2.0f, x1 - x0, 1, {255, 255, 255, 40});
}

// Shows the focused item's help, which reg stored during this frame.
void UI::helpLine(const Rect& r) {
    if (!helpText.empty())
        th().textMid(helpText, r.x, r.y, r.h, 16, pal::textSoft, Align::Left, r.w, Role::Body);
}

void UI::label(const std::string& text, float x, float y, float size, Color c, Align align, float width, Role role) {
    th().text(text, x, y, size, c, align, width, role);
}

}  // namespace oui
