// Binding texts from config.json: controller names and key names.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include "platform/input/bindings.h"
#include "platform/input/mapper.h"

namespace {

using plat::input::BindKind;
using plat::input::Binding;
using plat::input::parseBinding;
using plat::input::parseKey;

// One row of the binding table: the text as config.json would hold it, the kind it must parse to,
// and the SDL button or axis number expected for that kind.
struct BindingCase {
    const char* text;
    BindKind kind;
    // Ignored for None rows, where the test expects -1 whatever this holds.
    int index;
};

class BindingText : public ::testing::TestWithParam<BindingCase> {};

TEST_P(BindingText, Parses) {
    const BindingCase& c = GetParam();
    Binding b = parseBinding(c.text);
    // Kinds are compared as ints so a mismatch prints as plain numbers; the quoted text names the
    // failing row.
    EXPECT_EQ(int(b.kind), int(c.kind)) << '"' << c.text << '"';
    // For None rows the expected index is forced to -1, so text that cannot be bound must also
    // leave no index behind.
    EXPECT_EQ(b.index, c.kind == BindKind::None ? -1 : c.index) << '"' << c.text << '"';
}

// Case, spaces, hyphens and underscores make no difference ("l-2", "Left Trigger",
// "right_trigger"). Unknown names, stick axes such as "leftx", and text that is empty or only
// separators all give None.
INSTANTIATE_TEST_SUITE_P(
    Table, BindingText,
    ::testing::Values(
        // Triggers under their SDL names and the usual short forms.
        BindingCase{"lefttrigger", BindKind::Trigger, SDL_GAMEPAD_AXIS_LEFT_TRIGGER},
        BindingCase{"L2", BindKind::Trigger, SDL_GAMEPAD_AXIS_LEFT_TRIGGER},
        BindingCase{"l-2", BindKind::Trigger, SDL_GAMEPAD_AXIS_LEFT_TRIGGER},
        BindingCase{"LT", BindKind::Trigger, SDL_GAMEPAD_AXIS_LEFT_TRIGGER},
        BindingCase{"Left Trigger", BindKind::Trigger, SDL_GAMEPAD_AXIS_LEFT_TRIGGER},
        BindingCase{"RT", BindKind::Trigger, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER},
        BindingCase{"r2", BindKind::Trigger, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER},
        BindingCase{"right_trigger", BindKind::Trigger, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER},
        // Buttons, shoulders and their short forms.
        BindingCase{"a", BindKind::Button, SDL_GAMEPAD_BUTTON_SOUTH},
        BindingCase{"A", BindKind::Button, SDL_GAMEPAD_BUTTON_SOUTH},
        BindingCase{"start", BindKind::Button, SDL_GAMEPAD_BUTTON_START},
        BindingCase{"Left Shoulder", BindKind::Button, SDL_GAMEPAD_BUTTON_LEFT_SHOULDER},
        BindingCase{"left_shoulder", BindKind::Button, SDL_GAMEPAD_BUTTON_LEFT_SHOULDER},
        BindingCase{"LB", BindKind::Button, SDL_GAMEPAD_BUTTON_LEFT_SHOULDER},
        BindingCase{"l1", BindKind::Button, SDL_GAMEPAD_BUTTON_LEFT_SHOULDER},
        BindingCase{"RB", BindKind::Button, SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER},
        BindingCase{"R1", BindKind::Button, SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER},
        BindingCase{"dpup", BindKind::Button, SDL_GAMEPAD_BUTTON_DPAD_UP},
        BindingCase{"misc6", BindKind::Button, SDL_GAMEPAD_BUTTON_MISC6},
        // Not bindable: unknown names, stick axes, nothing.
        BindingCase{"dpad_up", BindKind::None, -1},  // "dpadup" is no SDL name
        BindingCase{"leftx", BindKind::None, -1},
        BindingCase{"righty", BindKind::None, -1},
        BindingCase{"", BindKind::None, -1},
        BindingCase{" - _ ", BindKind::None, -1},
        BindingCase{"l3x", BindKind::None, -1},
        BindingCase{"button99", BindKind::None, -1}));

// One row of the key table: a key name and the SDL keycode expected, with 0 for empty or unknown
// names.
struct KeyCase {
    const char* text;
    int key;
};

class KeyText : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyText, Parses) {
    EXPECT_EQ(parseKey(GetParam().text), GetParam().key) << '"' << GetParam().text << '"';
}

// Letters come back as lowercase characters whichever case is written, and names of several words
// such as "Keypad +" are accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyText,
    ::testing::Values(KeyCase{"", 0},
                      KeyCase{"Space", int(SDLK_SPACE)},
                      KeyCase{"Left", int(SDLK_LEFT)},
                      KeyCase{"Up", int(SDLK_UP)},
                      KeyCase{"Q", 'q'},
                      KeyCase{"q", 'q'},
                      KeyCase{"=", '='},
                      KeyCase{"-", '-'},
                      KeyCase{"Keypad +", int(SDLK_KP_PLUS)},
                      KeyCase{"NoSuchKeyName", 0}));

// An index just past the last name, or -1, gives an empty string rather than failing.
TEST(InputTables, NamesByIndex) {
    EXPECT_STREQ(plat::input::actionName(0), "touch");
    EXPECT_STREQ(plat::input::actionName(5), "pause");
    EXPECT_STREQ(plat::input::actionName(6), "");
    EXPECT_STREQ(plat::input::actionName(-1), "");
    EXPECT_STREQ(plat::input::keyActionName(0), "touch");
    EXPECT_STREQ(plat::input::keyActionName(8), "spin_right");
    EXPECT_STREQ(plat::input::keyActionName(9), "pause");
    EXPECT_STREQ(plat::input::keyActionName(10), "");
}

// A default InputCfg already holds entries, and configure turns them into these bindings: South
// for touch, the triggers for zoom, the shoulders for tilt and Start for pause.
TEST(InputConfigure, DefaultSettingsGiveTheDefaultBindings) {
    plat::input::InputMapper m;
    m.configure(ov::InputCfg{});
    using namespace plat::input;
    EXPECT_EQ(m.binding(kPadTouch), (Binding{BindKind::Button, SDL_GAMEPAD_BUTTON_SOUTH}));
    EXPECT_EQ(m.binding(kPadZoomIn), (Binding{BindKind::Trigger, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER}));
    EXPECT_EQ(m.binding(kPadZoomOut), (Binding{BindKind::Trigger, SDL_GAMEPAD_AXIS_LEFT_TRIGGER}));
    EXPECT_EQ(m.binding(kPadTiltLeft), (Binding{BindKind::Button, SDL_GAMEPAD_BUTTON_LEFT_SHOULDER}));
    EXPECT_EQ(m.binding(kPadTiltRight), (Binding{BindKind::Button, SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER}));
    EXPECT_EQ(m.binding(kPadPause), (Binding{BindKind::Button, SDL_GAMEPAD_BUTTON_START}));
    EXPECT_EQ(m.key(kKeyTouch), int(SDLK_SPACE));
    EXPECT_EQ(m.key(kKeySpinRight), int(SDLK_RIGHT));
    EXPECT_EQ(m.key(kKeyTiltLeft), 'q');
    EXPECT_EQ(m.key(kKeyZoomIn), '=');
    EXPECT_EQ(m.key(kKeyPause), 0);  // no default key
}

// Each way an entry can fail to bind is tried: erased from the map, a stick-axis name and an empty
// key text, next to a key that does parse.
TEST(InputConfigure, MissingAndEmptyEntriesAreUnbound) {
    ov::InputCfg cfg;
    // A missing entry must leave the action unbound rather than fall back to its default.
    cfg.gamepad.bindings.erase("pause");
    cfg.gamepad.bindings["touch"] = "leftx";
    cfg.keyboard.keys["touch"] = "";
    cfg.keyboard.keys["pause"] = "P";
    plat::input::InputMapper m;
    m.configure(cfg);
    using namespace plat::input;
    EXPECT_EQ(m.binding(kPadPause).kind, BindKind::None);
    EXPECT_EQ(m.binding(kPadTouch).kind, BindKind::None);
    EXPECT_EQ(m.key(kKeyTouch), 0);
    EXPECT_EQ(m.key(kKeyPause), 'p');
    // An unbound key never matches key 0.
    Output out;
    // Unbound keys hold 0, so a press or release of keycode 0 must match nothing and add no
    // touches.
    EXPECT_FALSE(m.keyDown(0, plat::Orient::Landscape, out));
    EXPECT_FALSE(m.keyUp(0, plat::Orient::Landscape, out));
    EXPECT_TRUE(out.touches.empty());
}

}  // namespace
