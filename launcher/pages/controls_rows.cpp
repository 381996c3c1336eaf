// The controls tab's "sticks & feel" rows and its small rules.
#include "controls_rows.h"

#include "binding_tables.h"
#include "row_helpers.h"
#include "value_text.h"

namespace ol {

using rows::TextChoice;

namespace {

// Each pair holds a shown word and the text stored in the config; for example, "automatic" is
// stored as "auto".
constexpr std::array<TextChoice, 4> kGlyphs = {
    {{"automatic", "auto"}, {"xbox", "xbox"}, {"playstation", "playstation"}, {"nintendo", "nintendo"}}};
// The selected choice is decided by comparing with "off", so any other stored text shows as "right
// stick".
constexpr std::array<TextChoice, 2> kSpin = {{{"right stick", "right_stick"}, {"off", "off"}}};
// Likewise, only "quadratic" selects the second entry; any other stored text shows as linear.
constexpr std::array<TextChoice, 2> kCurve = {{{"linear", "linear"}, {"quadratic", "quadratic"}}};

// A slider row: the range, step and value formatter, with a getter and a setter that edit the
// config and return the row's effect.
SettingRow slider(const char* id, const char* label, const char* help, const char* key, int offset, float lo,
                  float hi, float step, std::string (*shown)(float), float (*get)(const ov::Config&),
                  RowEffect (*set)(ov::Config&, float)) {
    return {.kind = RowKind::Slider, .id = id, .label = label, .help = help, .key = key, .offset = offset,
            .lo = lo, .hi = hi, .step = step, .value = get, .setValue = set, .shown = shown};
}

// A toggle row: a getter and a setter over one config bool.
SettingRow toggle(const char* id, const char* label, const char* help, const char* key, int offset,
                  bool (*get)(const ov::Config&), RowEffect (*set)(ov::Config&, bool)) {
    return {.kind = RowKind::Toggle, .id = id, .label = label, .help = help, .key = key, .offset = offset,
            .isOn = get, .setOn = set};
}

// There are 16 rows in display order, each offset 36 more than the last, from 0 to 540.
std::vector<SettingRow> build() {
    std::vector<SettingRow> r;
    r.push_back({
        .kind = RowKind::Selector, .id = "c.dev", .label = "controller",
        .help = "Player 1's controller: automatic = the last one used.", .key = "input.gamepad.guid", .offset = 0,
        .choices = [](const ov::Config&, const PageLists& l) {
            // Choice 0 is automatic and pad i is choice i + 1. A pad without a name is shown as
            // "?".
            std::vector<std::string> out{"automatic"};
            for (const PadEntry& p : l.gamepads) out.push_back(p.name.empty() ? "?" : lowerAscii(p.name));
            return out;
        },
        .selected = [](const ov::Config& c, const PageLists& l) {
            // The first pad whose guid matches is selected. A stored "auto", or the guid of a pad
            // no longer listed, selects 0.
            for (size_t i = 0; i < l.gamepads.size(); ++i)
                if (l.gamepads[i].guid == c.input.gamepad.guid) return int(i) + 1;
            return 0;
        },
        .choose = [](ov::Config& c, const PageLists& l, int i) {
            // Accepts 0 through the pad count; anything else returns an empty effect and changes
            // nothing.
            if (i < 0 || size_t(i) > l.gamepads.size()) return RowEffect{};
            // The pad's guid is stored rather than its name, so the choice is found again by guid.
            c.input.gamepad.guid = i == 0 ? std::string("auto") : l.gamepads[size_t(i) - 1].guid;
            return rows::changed();
        },
    });
    r.push_back({
        .kind = RowKind::Selector, .id = "c.glyph", .label = "button symbols",
        .help = "Which button names and symbols are shown.", .key = "input.gamepad.glyphs", .offset = 36,
        .choices = [](const ov::Config&, const PageLists&) { return rows::labels(kGlyphs); },
        .selected = [](const ov::Config& c, const PageLists&) { return rows::position(kGlyphs, c.input.gamepad.glyphs); },
        .choose = [](ov::Config& c, const PageLists&, int i) { return rows::store(kGlyphs, c.input.gamepad.glyphs, i); },
    });
    r.push_back({
        .kind = RowKind::Selector, .id = "c.spin", .label = "spin",
        .help = "Right stick: hold to spin the core (speed follows the stick), flick for a fling like on the iPhone.",
        .key = "input.gamepad.spin", .offset = 72,
        .choices = [](const ov::Config&, const PageLists&) { return rows::labels(kSpin); },
        .selected = [](const ov::Config& c, const PageLists&) { return c.input.gamepad.spin == "off" ? 1 : 0; },
        .choose = [](ov::Config& c, const PageLists&, int i) { return rows::store(kSpin, c.input.gamepad.spin, i); },
    });
    // Spin sensitivity, pointer speed and motion sensitivity all run from 0.25 to 3 in steps of
    // 0.25, which is 12 values, shown as a multiplier.
    r.push_back(slider("c.spinsens", "spin sensitivity",
                       "How fast holding the stick spins the core, and how strong a flick is.",
                       "input.gamepad.spin_sensitivity", 108, 0.25f, 3.0f, 0.25f, timesText,
                       [](const ov::Config& c) { return c.input.gamepad.spin_sensitivity; },
                       [](ov::Config& c, float v) { c.input.gamepad.spin_sensitivity = v; return rows::changed(); }));
    r.push_back(slider("c.ptr", "pointer speed", "Speed of the finger cursor on the left stick.",
                       "input.gamepad.pointer_speed", 144, 0.25f, 3.0f, 0.25f, timesText,
                       [](const ov::Config& c) { return c.input.gamepad.pointer_speed; },
                       [](ov::Config& c, float v) { c.input.gamepad.pointer_speed = v; return rows::changed(); }));
    // The inner range is 0 to 0.5 and the outer range is 0.5 to 1. As far as these ranges go, the
    // inner deadzone never passes the outer one.
    r.push_back(slider("c.dzi", "inner deadzone", "Stick movement ignored around the centre.",
                       "input.gamepad.deadzone_inner", 180, 0.0f, 0.5f, 0.05f, percentText,
                       [](const ov::Config& c) { return c.input.gamepad.deadzone_inner; },
                       [](ov::Config& c, float v) { c.input.gamepad.deadzone_inner = v; return rows::changed(); }));
    r.push_back(slider("c.dzo", "outer deadzone", "Where the stick counts as fully pushed.",
                       "input.gamepad.deadzone_outer", 216, 0.5f, 1.0f, 0.05f, percentText,
                       [](const ov::Config& c) { return c.input.gamepad.deadzone_outer; },
                       [](ov::Config& c, float v) { c.input.gamepad.deadzone_outer = v; return rows::changed(); }));
    r.push_back({
        .kind = RowKind::Selector, .id = "c.curve", .label = "response curve",
        .help = "Quadratic gives finer control near the centre.", .key = "input.gamepad.curve", .offset = 252,
        .choices = [](const ov::Config&, const PageLists&) { return rows::labels(kCurve); },
        .selected = [](const ov::Config& c, const PageLists&) { return c.input.gamepad.curve == "quadratic" ? 1 : 0; },
        .choose = [](ov::Config& c, const PageLists&, int i) { return rows::store(kCurve, c.input.gamepad.curve, i); },
    });
    r.push_back(toggle("c.ix", "invert x", "Swaps left and right on the sticks.", "input.gamepad.invert_x", 288,
                       [](const ov::Config& c) { return c.input.gamepad.invert_x; },
                       [](ov::Config& c, bool on) { c.input.gamepad.invert_x = on; return rows::changed(); }));
    r.push_back(toggle("c.iy", "invert y", "Swaps up and down on the sticks.", "input.gamepad.invert_y", 324,
                       [](const ov::Config& c) { return c.input.gamepad.invert_y; },
                       [](ov::Config& c, bool on) { c.input.gamepad.invert_y = on; return rows::changed(); }));
    r.push_back(toggle("c.tilt", "motion tilt",
                       "Pads with a motion sensor (DualSense, DualShock 4, Switch Pro, Steam Deck) tilt the phone for real.",
                       "input.gamepad.motion_tilt", 360,
                       [](const ov::Config& c) { return c.input.gamepad.motion_tilt; },
                       [](ov::Config& c, bool on) { c.input.gamepad.motion_tilt = on; return rows::changed(); }));
    // Built apart from the list so the disabled rule can be attached before it is pushed.
    SettingRow sens = slider(
        "c.tiltsens", "motion sensitivity", "How strongly tilting the controller turns the phone.",
        "input.gamepad.motion_sensitivity", 396, 0.25f, 3.0f, 0.25f, timesText,
        [](const ov::Config& c) { return c.input.gamepad.motion_sensitivity; },
        [](ov::Config& c, float v) { c.input.gamepad.motion_sensitivity = v; return rows::changed(); });
    // The row is disabled while motion tilt is off; its stored value is kept.
    sens.disabled = [](const ov::Config& c) { return !c.input.gamepad.motion_tilt; };
    r.push_back(sens);
    // Rumble runs from 0 to 1 in steps of 0.1. At 0, rumbleTest reports Off.
    r.push_back(slider("c.rumble", "rumble",
                       "Enhancement (the iPhone never vibrated): a pulse on hits, misses and at the end.",
                       "input.gamepad.rumble", 432, 0.0f, 1.0f, 0.1f, rumbleText,
                       [](const ov::Config& c) { return c.input.gamepad.rumble; },
                       [](ov::Config& c, float v) { c.input.gamepad.rumble = v; return rows::changed(); }));
    // This Action row has no config key, getter or setter, so activating it changes no setting.
    r.push_back({.kind = RowKind::Action, .id = "c.rtest", .label = "test rumble",
                 .help = "A short pulse at the chosen strength.", .offset = 468});
    r.push_back(toggle("c.mouse", "mouse as touch", "The left mouse button touches the screen.",
                       "input.mouse_as_touch", 504, [](const ov::Config& c) { return c.input.mouse_as_touch; },
                       [](ov::Config& c, bool on) { c.input.mouse_as_touch = on; return rows::changed(); }));
    // The wheel step runs from 10 to 80 in steps of 10, eight values shown as whole numbers.
    r.push_back(slider("c.wheel", "wheel zoom step", "How far one mouse-wheel notch (or + / -) pinches.",
                       "input.wheel_pinch_step", 540, 10.0f, 80.0f, 10.0f, wholeText,
                       [](const ov::Config& c) { return c.input.wheel_pinch_step; },
                       [](ov::Config& c, float v) { c.input.wheel_pinch_step = v; return rows::changed(); }));
    return r;
}

}  // namespace

// Built once into a static and shared by every caller.
const std::vector<SettingRow>& controlsFeelRows() {
    static const std::vector<SettingRow> rows = build();
    return rows;
}

// Maps the glyph setting to a Family value. "auto" and any unknown text return -1.
int forcedFamily(const std::string& glyphs) {
    if (glyphs == "xbox") return int(Family::Xbox);
    if (glyphs == "playstation") return int(Family::PlayStation);
    if (glyphs == "nintendo") return int(Family::Nintendo);
    return -1;
}

std::string rumbleTestValue(bool padConnected) { return padConnected ? "press to feel it" : "no controller"; }

// Rumble at 0 or below is checked first, so with rumble off and no pad the result is Off, not
// NoController.
RumbleTest rumbleTest(float rumble, bool padOpen) {
    if (rumble <= 0) return RumbleTest::Off;
    return padOpen ? RumbleTest::Pulse : RumbleTest::NoController;
}

const char* rumbleTestMessage(RumbleTest t) {
    switch (t) {
        case RumbleTest::Off: return "rumble is off";
        case RumbleTest::NoController: return "no controller connected";
        // Pulse gets an empty message.
        default: return "";
    }
}

}  // namespace ol
