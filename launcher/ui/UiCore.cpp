// The UI core: item registration, focus and spatial navigation, activation, effects, scroll regions.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "ui/OrvUI.h"

namespace oui {

namespace {
// Ripple colour shown when keyboard or pointer moves the focus.
constexpr Color kHoverRipple{65, 0, 214, 255};
// The starting best score in navigation. navScore multiplies its distance term by 1000, so a
// candidate wins only while that term stays below about 1.1 million.
constexpr int64_t kNeverWins = int64_t(1) << 40;
}  // namespace

UI& ui() {
    static UI instance;
    return instance;
}

// Must run before any widget in a frame. Items and help text are rebuilt each frame, while focus,
// pressedId, scroll regions and ripples carry over. The per-frame flags, such as arrow
// consumption, disabled and the modal answer, start over here.
void UI::beginFrame(double t) {
    now = t;
    items.clear();
    helpText.clear();
    modalSeen = inModal = consumeH = consumeV = disabled = modalAnswered = backListened = false;
    currentScroll = -1;
}

// While a modal is open, items outside it are not registered, so they cannot take focus or be
// reached by navigation. Hover takes focus only when the pointer moved, so a pointer resting in
// place does not take focus back from the keyboard.
void UI::reg(const std::string& id, const Rect& r, const std::string& help) {
    if (modalOpen && !inModal) return;
    items.push_back({id, r, help, inModal, currentScroll});
    if (id == focusId) helpText = help;
    const Input& in = input();
    if (in.pointerMoved && in.usingPointer && pointerIn(r) && id != focusId) {
        focusId = id;
        focusTime = now;
        theme().sndMove();
        helpText = help;
        ripple(r.x + 6, r.y + r.h / 2.0f, kHoverRipple, 0.5f);
    }
}

// A half-open rectangle test, checked against the innermost clip as well, so rows scrolled out of
// view do not react.
bool UI::pointerIn(const Rect& r) const {
    const float px = input().pointerX, py = input().pointerY;
    auto inside = [&](const Rect& q) { return q.x <= px && px < q.x + q.w && q.y <= py && py < q.y + q.h; };
    if (!inside(r)) return false;
    const auto& clips = gfx().clips;
    return clips.empty() || inside(clips.back());
}

bool UI::hovered(const Rect& r) const { return input().usingPointer && pointerIn(r); }

// A click needs the press and the release both inside r, with pressedId remembering the press
// across frames. Pressing elsewhere and releasing here does not count.
bool UI::clicked(const std::string& id, const Rect& r) {
    if (modalOpen && !inModal) return false;
    const Input& in = input();
    if (in.pointerPressed && pointerIn(r)) pressedId = id;
    if (in.pointerReleased && pointerIn(r) && pressedId == id) {
        pressedId.clear();
        return true;
    }
    return false;
}

void UI::errorFeedback() {
    theme().sndError();
    errorUntil = now + 0.25;
}

// A click, or the confirm key on the focused item, activates it. While the disabled flag is set,
// the activation turns into error feedback instead and returns false.
bool UI::activated(const std::string& id, const Rect& r) {
    if (modalOpen && !inModal) return false;
    bool act = clicked(id, r);
    if (!act) act = focusId == id && input().confirm;
    if (!act) return false;
    if (disabled) {
        errorFeedback();
        return false;
    }
    theme().sndConfirm();
    ripple(float(r.x + r.w / 2), float(r.y + r.h / 2), pal::rippleRed, 1.0f);
    if (kick) kick(0.6f);
    return true;
}

void UI::focus(const std::string& id) {
    if (id == focusId) return;
    focusId = id;
    focusTime = now;
}

void UI::error() { errorFeedback(); }

// For 0.25 s after an error, the focused item shakes by up to 3 px at sin(80t).
int UI::shakeX(const std::string& id) const {
    if (id != focusId || now > errorUntil) return 0;
    return int(std::lround(std::sin(80 * now) * 3));
}

// Records that back was asked for this frame. It stays false while a modal is open or was answered
// this frame, so a key that closes a modal does not also go back.
bool UI::back() const {
    backListened = true;
    return input().back && !modalOpen && !modalAnswered;
}

// At most 25 ripples are kept; a new one pushes out the oldest.
void UI::ripple(float x, float y, Color c, float strength) {
    if (ripples.size() >= 25) ripples.erase(ripples.begin());
    ripples.push_back({x, y, now, c, strength});
}

// Each ripple lives 0.6 s. Its radius grows from 8 to 78 times its strength, drawn as an ellipse
// 0.55 as tall, and an inner ring starts after 15% of its life. At t = 0.5 with strength 1, the
// radius is 43 and the alpha 0.45.
void UI::drawEffects() {
    for (const Ripple& rp : ripples) {
        const float t = float((now - rp.start) / 0.6);
        if (t >= 1 || t < 0) continue;
        const float r = (8 + 70 * t) * rp.strength;
        gfx().ellipse(rp.x, rp.y, r, 0.55f * r, 2, rp.colour.fade(0.9f * (1 - t)), 48, Blend::Add);
        if (t > 0.15f)
            gfx().ellipse(rp.x, rp.y, 0.6f * r, 0.33f * r, 1.4f, rp.colour.fade(0.7f * 0.9f * (1 - t)), 40,
                          Blend::Add);
    }
    std::erase_if(ripples, [this](const Ripple& rp) { return now - rp.start > 0.6; });
}

// The seed depends only on floor(60t), so the same text gives the same result within one sixtieth
// of a second. About one letter or digit in three is swapped for a random one from kChars.
std::string UI::glitchText(const std::string& text, double t) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    uint32_t state = uint32_t(uint64_t(2654435761u) * uint64_t(int64_t(60 * t)));
    std::string out = text;
    for (char& ch : out) {
        state = state * 1103515245u + 12345u;
        if (std::isalnum(static_cast<unsigned char>(ch)) && ((state >> 16) % 3) == 0) ch = kChars[(state >> 8) % 36];
    }
    return out;
}

// Only the focused item glitches, and only for 0.2 s after focus arrives.
std::string UI::glitch(const std::string& id, const std::string& text) const {
    if (id != focusId || now - focusTime > 0.2) return text;
    return glitchText(text, now);
}

Color UI::labelColor(const std::string& id) const {
    if (disabled) return pal::textDim.fade(0.7f);
    return id == focusId ? pal::focus : pal::text;
}

void UI::rowBack(const std::string& id, const Rect& r) {
    if (id != focusId) return;
    theme().band(r, true, 1);
    gfx().fillF(r.x, r.y + 4, 3, r.h - 8, pal::focus);
}

// ---------------------------------------------------------------- scroll regions

UI::Scroll* UI::findScroll(const std::string& name) {
    for (Scroll& s : scrolls)
        if (s.name == name) return &s;
    return nullptr;
}

// Scroll state is kept by name across frames. currentScroll tags every item registered until
// endScroll, which must follow to pop the clip pushed here. The returned offset is rounded to
// whole pixels for shifting the content.
int UI::beginScroll(const std::string& name, const Rect& r) {
    Scroll* s = findScroll(name);
    if (!s) {
        Scroll fresh;
        fresh.name = name;
        scrolls.push_back(fresh);
        s = &scrolls.back();
    }
    s->view = r;
    currentScroll = int(s - scrolls.data());
    gfx().pushClip(r);
    return int(std::lround(s->offset));
}

// Keyboard follow runs only when the pointer is not in use. It takes the content extent from this
// frame's items tagged with this region.
void UI::endScroll(int contentHeight) {
    if (currentScroll < 0 || currentScroll >= int(scrolls.size())) return;
    Scroll& R = scrolls[currentScroll];
    R.content = contentHeight;
    const Input& in = input();
    if (!in.usingPointer) {
        int firstTop = INT_MAX, lastBottom = INT_MIN;
        for (const Item& it : items)
            if (it.scroll == currentScroll) {
                firstTop = std::min(firstTop, it.rect.y);
                lastBottom = std::max(lastBottom, it.rect.y + it.rect.h);
            }
        for (const Item& it : items) {
            if (it.id != focusId || it.scroll != currentScroll) continue;
            // An item as tall as the view (a page's text area) cannot sit inside the margins:
            // following it would move the content on its own, frame after frame.
            if (it.rect.h + 24 > R.view.h) continue;
            // The item is drawn shifted up by the offset, so top is its position with the offset
            // undone. That puts it in the same terms as view.y + target, and the target moves to
            // keep a 12 px margin.
            const int top = int(std::lround(R.offset)) + it.rect.y;
            if (R.view.y + int(R.target) >= top - 11) R.target = float(top - 12 - R.view.y);
            if (top + it.rect.h + 11 >= R.view.y + R.view.h + int(R.target))
                R.target = float(top + it.rect.h + 12 - (R.view.y + R.view.h));
            // The first row brings what lies above it into view (a heading over the first
            // buttons), the last row what lies below it; clamped to the content below.
            if (it.rect.y + it.rect.h >= lastBottom) R.target = float(R.content - R.view.h);
            if (it.rect.y <= firstTop) R.target = 0;
        }
    }
    float wanted = R.target;
    const Rect& v = R.view;
    const bool inView = v.x <= in.pointerX && in.pointerX < v.x + v.w && v.y <= in.pointerY && in.pointerY < v.y + v.h;
    // Each wheel notch moves 60 px, but only while the pointer is inside the view and the region
    // is not behind a modal. A positive wheel value lowers the target, so the content moves back
    // up.
    if ((!modalOpen || inModal) && in.usingPointer && inView && in.wheel != 0) wanted = R.target - 60 * in.wheel;
    // The target stays within 0 and content minus view height; that range is 0 when the content
    // fits.
    R.target = std::clamp(wanted, 0.0f, float(std::max(0, R.content - v.h)));
    // Each frame covers 35% of the remaining distance and snaps once under half a pixel: 100 px
    // becomes 65, then 42.25, and so on.
    if (std::fabs(R.target - R.offset) < 0.5f)
        R.offset = R.target;
    else
        R.offset += (R.target - R.offset) * 0.35f;
    gfx().popClip();
    if (R.content > v.h) {
        gfx().fillF(v.x + v.w + 4, v.y, 2, v.h, {255, 255, 255, 30});
        // The thumb is proportional, with a minimum of 24 px: a 300 px view over 900 px of content
        // gives 100 px.
        const int thumb = std::max(24, v.h * v.h / R.content);
        const int ty = int(v.y + (v.h - thumb) * (R.offset / (R.content - v.h)));
        gfx().fillF(v.x + v.w + 4, ty, 2, thumb, pal::pink.fade(0.8f));
    }
    currentScroll = -1;
}

void UI::scrollBy(const std::string& name, float amount) {
    Scroll* s = findScroll(name);
    if (!s) return;
    s->target = std::clamp(s->target + amount, 0.0f, float(std::max(0, s->content - s->view.h)));
}

void UI::resetScroll(const std::string& name) {
    Scroll* s = findScroll(name);
    if (!s) return;
    s->offset = s->target = 0;
}

// ---------------------------------------------------------------- navigation

bool UI::inDirection(const Rect& F, const Rect& Q, int dir) {
    // Directions are 0 up, 1 down, 2 left and 3 right. A candidate must lie wholly past the
    // focused item's edge, with 2 px of overlap allowed.
    switch (dir) {
        case 0: return Q.y + Q.h <= F.y + 2;
        case 1: return Q.y >= F.y + F.h - 2;
        case 2: return Q.x + Q.w <= F.x + 2;
        default: return Q.x >= F.x + F.w - 2;
    }
}

// The distance term is the gap along the direction, plus four times the sideways offset when the
// two do not overlap across. It is multiplied by 1000, and the distance between centres breaks
// ties. Moving down, a row 10 px below that overlaps across scores about 10,000, while one
// touching but 20 px off to the side scores 80,000, so aligned items win.
int64_t UI::navScore(const Rect& F, const Rect& Q, int dir) {
    int64_t gap, cross;
    if (dir <= 1) {
        gap = std::max({0, Q.y - (F.y + F.h), F.y - (Q.y + Q.h)});
        cross = std::max(Q.x - (F.x + F.w), F.x - (Q.x + Q.w));
    } else {
        gap = std::max({0, Q.x - (F.x + F.w), F.x - (Q.x + Q.w)});
        cross = std::max(Q.y - (F.y + F.h), F.y - (Q.y + Q.h));
    }
    const int64_t base = cross > 0 ? gap + 4 * cross : gap;
    const int64_t fcx = F.x + F.w / 2, fcy = F.y + F.h / 2, qcx = Q.x + Q.w / 2, qcy = Q.y + Q.h / 2;
    return base * 1000 + std::llabs(qcx - fcx) + std::llabs(qcy - fcy);
}

// A modal that was not drawn this frame is closed, and the focus saved for it is restored. If
// nothing holds focus, the first item that can take it gets focus silently. Vertical keys win over
// horizontal ones, and the consume flags let a widget keep its arrows from moving focus.
void UI::endFrame() {
    if (modalOpen && !modalSeen) {
        modalOpen = false;
        modalKey.clear();
        focusId = savedFocus;
    }
    if (items.empty() || modalAnswered) return;
    const Item* F = nullptr;
    for (const Item& it : items)
        if (it.id == focusId) F = &it;
    if (!F) {
        for (const Item& it : items)
            if (!modalOpen || it.modal) {
                focusId = it.id;
                focusTime = now;
                break;
            }
        return;
    }
    const Input& in = input();
    int dir = -1;
    if (in.down && !consumeV) dir = 1;
    else if (in.up && !consumeV) dir = 0;
    else if (in.right && !consumeH) dir = 3;
    else if (in.left && !consumeH) dir = 2;
    if (dir < 0) return;
    const Item* best = nullptr;
    int64_t bestScore = kNeverWins;
    for (const Item& q : items) {
        if (&q == F || (modalOpen && !q.modal) || !inDirection(F->rect, q.rect, dir)) continue;
        const int64_t s = navScore(F->rect, q.rect, dir);
        if (s < bestScore) {
            bestScore = s;
            best = &q;
        }
    }
    if (!best) return;
    if (best->id != focusId) {
        focusId = best->id;
        focusTime = now;
        theme().sndMove();
    }
    // A ripple marks where focus landed.
    ripple(best->rect.x + 8, best->rect.y + best->rect.h / 2.0f, kHoverRipple, 0.5f);
}

}  // namespace oui
