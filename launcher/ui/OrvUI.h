#pragma once
// The immediate-mode UI: focus, spatial navigation, activation, effects, scroll regions and
// the modal state (UiCore.cpp), the widgets (Widgets.cpp), the message box and button
// prompts (MessageBox.cpp).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/Gfx.h"
#include "ui/Input.h"
#include "ui/Theme.h"

namespace oui {

struct Prompt {
    Action action = Action::confirm;
    std::string label;
};

class UI {
public:
    struct Item {
        std::string id;
        Rect rect;
        std::string help;
        bool modal = false;
        int scroll = -1;
    };
    struct Scroll {
        std::string name;
        float offset = 0, target = 0;
        int content = 0;
        Rect view;
        float wheelRest = 0;  // a list's wheel steps not yet worth a row
    };
    struct Ripple {
        float x = 0, y = 0;
        double start = 0;
        Color colour;
        float strength = 1;
    };

    std::vector<Item> items;
    std::vector<Scroll> scrolls;
    std::vector<Ripple> ripples;
    int currentScroll = -1;
    std::string focusId;
    std::string helpText;
    double focusTime = -10;
    double now = 0;
    double errorUntil = -1;
    bool modalOpen = false;
    std::string modalKey;
    bool modalSeen = false;
    bool inModal = false;
    std::string savedFocus;
    // A box answered this frame: the focus it gave back must survive this frame's settling,
    // in which only the box's own buttons were registered.
    bool modalAnswered = false;
    bool consumeH = false, consumeV = false;
    bool disabled = false;
    std::string pressedId;
    // Something on the screen listened for the back action this frame (it asked `back()`);
    // the footer offers "back" only then, or while a box is open.
    mutable bool backListened = false;

    // Called with the strength of every activation's kick (the animated background listens).
    std::function<void(float)> kick;

    // Core.
    void beginFrame(double now);
    void reg(const std::string& id, const Rect& r, const std::string& help);
    bool pointerIn(const Rect& r) const;
    bool hovered(const Rect& r) const;
    bool clicked(const std::string& id, const Rect& r);
    bool activated(const std::string& id, const Rect& r);
    void focus(const std::string& id);
    void error();
    int shakeX(const std::string& id) const;
    bool back() const;
    void ripple(float x, float y, Color c, float strength);
    void drawEffects();
    std::string glitch(const std::string& id, const std::string& text) const;
    Color labelColor(const std::string& id) const;
    void rowBack(const std::string& id, const Rect& r);
    int beginScroll(const std::string& name, const Rect& r);
    void endScroll(int contentHeight);
    void scrollBy(const std::string& name, float amount);
    void resetScroll(const std::string& name);
    void endFrame();

    bool focused(const std::string& id) const { return focusId == id; }
    // No message box blocks this widget.
    bool open() const { return !modalOpen || inModal; }
    Scroll* findScroll(const std::string& name);

    // Widgets.
    bool button(const std::string& id, const Rect& r, const std::string& label, const std::string& help,
                Align align = Align::Centre);
    bool bigButton(const std::string& id, const Rect& r, const std::string& label, const std::string& help);
    bool toggle(const std::string& id, const Rect& r, const std::string& label, bool& value, const std::string& help,
                const std::string& onText = "on", const std::string& offText = "off");
    bool selector(const std::string& id, const Rect& r, const std::string& label,
                  const std::vector<std::string>& options, int& index, const std::string& help);
    bool slider(const std::string& id, const Rect& r, const std::string& label, float& value, float min, float max,
                float step, const std::string& help, const std::string& valueText = "");
    bool action(const std::string& id, const Rect& r, const std::string& label, const std::string& valueText,
                const std::string& help, Color valueColour = pal::textSoft);
    bool area(const std::string& id, const Rect& r, const std::string& help, bool captureArrows);
    bool list(const std::string& id, const Rect& r, const std::vector<std::string>& rows, int& selected,
              const std::string& help, int rowH);
    bool tabBar(const std::string& id, const Rect& r, const std::vector<std::string>& tabs, int& index);
    int textBlock(const Rect& r, const std::string& text, float size, Color c, Align align, Role role);
    int textHeight(int width, const std::string& text, float size, Role role);
    void progress(const Rect& r, float fraction, const std::string& caption);
    void section(const Rect& r, const std::string& title);
    void helpLine(const Rect& r);
    void label(const std::string& text, float x, float y, float size, Color c, Align align = Align::Left,
               float width = 0, Role role = Role::Body);

    // Message box and prompts.
    int messageBox(const std::string& key, const std::string& title, const std::string& body,
                   const std::vector<std::string>& buttons, Color titleColour = pal::text);
    void prompts(const Rect& r, const std::vector<Prompt>& list);

    // Pure pieces, for tests.
    static int64_t navScore(const Rect& from, const Rect& to, int direction);  // 0 up, 1 down, 2 left, 3 right
    static bool inDirection(const Rect& from, const Rect& to, int direction);
    static std::string glitchText(const std::string& text, double now);
    static int sliderPercent(float value, float min, float max);
    static int sliderCells(float value, float min, float max);

private:
    void errorFeedback();
};

UI& ui();

// The prompt glyph of an action for a device: its text (empty for a drawn PlayStation shape)
// and its disc colour (alpha 0 for none).
struct PromptGlyph {
    std::string text;
    Color disc;
    int shape = 0;  // 0 text, 1 cross, 2 circle, 3 square, 4 triangle
    bool keyCap = false;
};
PromptGlyph promptGlyph(Action a, Device d);

}  // namespace oui
