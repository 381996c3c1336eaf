// Input digest: key and button tables, repeats, pointer and touch, device family, gamepads.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include "key_event.h"
#include "ui_harness.h"

using oui::Action;
using oui::Device;

namespace {

// Builds a key-down event through the shared helper. By default it has no modifier and is a fresh
// press, so the repeat rules only apply when a test passes true.
SDL_Event key(SDL_Keycode k, SDL_Keymod mod = SDL_KMOD_NONE, bool repeat = false) {
    return ovtest::keyEvent(k, true, mod, repeat);
}

// SDL reads different union members for motion and for button events, so the type picks which one
// is filled. `which` defaults to 1, so the event counts as a real mouse unless a test passes
// SDL_TOUCH_MOUSEID.
SDL_Event mouse(Uint32 type, float x, float y, Uint8 button = SDL_BUTTON_LEFT, SDL_MouseID which = 1) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_EVENT_MOUSE_MOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// Collects the index of every action flag set this frame, in ascending order, so one comparison
// checks the whole set. An empty vector means nothing fired.
std::vector<int> fired(const oui::Input& in) {
    std::vector<int> out;
    for (int i = 0; i < oui::kActionCount; ++i)
        if (in.get(Action(i))) out.push_back(i);
    return out;
}

}  // namespace

// Each case gives the action index the key map must return, with -1 for an unbound key. Tab means
// down, but with either shift key it means up.
TEST(InputMap, KeysToActions) {
    struct Case {
        SDL_Keycode key;
        SDL_Keymod mod;
        int action;
    } cases[] = {
        {SDLK_W, 0, int(Action::up)},          {SDLK_UP, 0, int(Action::up)},
        {SDLK_S, 0, int(Action::down)},        {SDLK_TAB, 0, int(Action::down)},
        {SDLK_TAB, SDL_KMOD_LSHIFT, int(Action::up)}, {SDLK_TAB, SDL_KMOD_RSHIFT, int(Action::up)},
        {SDLK_A, 0, int(Action::left)},        {SDLK_RIGHT, 0, int(Action::right)},
        {SDLK_RETURN, 0, int(Action::confirm)}, {SDLK_KP_ENTER, 0, int(Action::confirm)},
        {SDLK_SPACE, 0, int(Action::confirm)}, {SDLK_ESCAPE, 0, int(Action::back)},
        {SDLK_BACKSPACE, 0, int(Action::back)}, {SDLK_Q, 0, int(Action::tabPrev)},
        {SDLK_PAGEDOWN, 0, int(Action::tabNext)}, {SDLK_F5, 0, int(Action::start)},
        {SDLK_X, 0, int(Action::x)},           {SDLK_R, 0, int(Action::y)},
        {SDLK_F11, 0, -1},                     {SDLK_Z, 0, -1},
    };
    // Streaming the keycode identifies which case failed.
    for (const Case& c : cases) EXPECT_EQ(oui::inputmap::actionForKey(c.key, c.mod), c.action) << c.key;
}

// BACK and GUIDE map to no action. An unknown pad type falls into the Xbox family.
TEST(InputMap, ButtonsAndFamilies) {
    EXPECT_EQ(oui::inputmap::actionForButton(SDL_GAMEPAD_BUTTON_SOUTH), int(Action::confirm));
    EXPECT_EQ(oui::inputmap::actionForButton(SDL_GAMEPAD_BUTTON_EAST), int(Action::back));
    EXPECT_EQ(oui::inputmap::actionForButton(SDL_GAMEPAD_BUTTON_WEST), int(Action::x));
    EXPECT_EQ(oui::inputmap::actionForButton(SDL_GAMEPAD_BUTTON_NORTH), int(Action::y));
    EXPECT_EQ(oui::inputmap::actionForButton(SDL_GAMEPAD_BUTTON_LEFT_SHOULDER), int(Action::tabPrev));
    EXPECT_EQ(oui::inputmap::actionForButton(SDL_GAMEPAD_BUTTON_DPAD_LEFT), int(Action::left));
    EXPECT_EQ(oui::inputmap::actionForButton(SDL_GAMEPAD_BUTTON_BACK), -1);
    EXPECT_EQ(oui::inputmap::actionForButton(SDL_GAMEPAD_BUTTON_GUIDE), -1);
    EXPECT_EQ(oui::inputmap::deviceForType(SDL_GAMEPAD_TYPE_PS4), Device::PlayStation);
    EXPECT_EQ(oui::inputmap::deviceForType(SDL_GAMEPAD_TYPE_PS5), Device::PlayStation);
    EXPECT_EQ(oui::inputmap::deviceForType(SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_PAIR), Device::Nintendo);
    EXPECT_EQ(oui::inputmap::deviceForType(SDL_GAMEPAD_TYPE_XBOXONE), Device::Xbox);
    EXPECT_EQ(oui::inputmap::deviceForType(SDL_GAMEPAD_TYPE_UNKNOWN), Device::Xbox);
}

// Up and W both map to up: the frame gets one flag, but both keycodes are recorded in keys.
TEST(InputDigest, KeysRepeatsAndFamilies) {
    uitest::FrameDriver d;
    oui::Input& in = oui::input();
    in.beginFrame();
    in.handle(key(SDLK_UP));
    in.handle(key(SDLK_W));
    EXPECT_EQ(fired(in), (std::vector<int>{int(Action::up)}));  // two keys, one flag
    EXPECT_EQ(in.keys.size(), 2u);
    // A held key's repeats move the focus but never confirm, go back or start the game.
    for (SDL_Keycode k : {SDLK_RETURN, SDLK_SPACE, SDLK_ESCAPE, SDLK_F5}) {
        // beginFrame before each repeat clears the previous flags, so only this repeat's effect is
        // checked.
        in.beginFrame();
        in.handle(key(k, SDL_KMOD_NONE, true));
        EXPECT_TRUE(fired(in).empty()) << k;
        EXPECT_FALSE(in.keys.count(k)) << "a repeat is no fresh key";
    }
    in.beginFrame();
    // A repeated Down still sets down: navigation accepts repeats while confirm, back and start do
    // not.
    in.handle(key(SDLK_DOWN, SDL_KMOD_NONE, true));
    EXPECT_TRUE(in.down);
    // A forced family survives key presses, which still clear the pointer.
    in.device = Device::PlayStation;
    in.deviceForced = true;
    in.usingPointer = true;
    // A is a mapped key (left), so this press goes through the full key path.
    in.handle(key(SDLK_A));
    EXPECT_EQ(in.device, Device::PlayStation);
    EXPECT_FALSE(in.usingPointer);
}

TEST(InputDigest, PointerTouchAndWheel) {
    uitest::FrameDriver d;
    oui::Input& in = oui::input();
    in.device = Device::Xbox;
    in.beginFrame();
    // Motion stores the position and sets pointerMoved but leaves the device family alone.
    in.handle(mouse(SDL_EVENT_MOUSE_MOTION, 100, 50));
    EXPECT_EQ(in.device, Device::Xbox);  // moving does not change the family
    EXPECT_TRUE(in.pointerMoved);
    EXPECT_FLOAT_EQ(in.pointerX, 100);
    // Right and middle buttons leave pointerPressed false; only the left button counts as a press.
    in.handle(mouse(SDL_EVENT_MOUSE_BUTTON_DOWN, 100, 50, SDL_BUTTON_RIGHT));
    in.handle(mouse(SDL_EVENT_MOUSE_BUTTON_DOWN, 100, 50, SDL_BUTTON_MIDDLE));
    EXPECT_FALSE(in.pointerPressed);
    in.handle(mouse(SDL_EVENT_MOUSE_BUTTON_DOWN, 100, 50));
    EXPECT_TRUE(in.pointerPressed);
    EXPECT_TRUE(in.pointerDown);
    // A left click switches the family to Keyboard.
    EXPECT_EQ(in.device, Device::Keyboard);
    // pointerDown is held state, unlike the pressed and released edges, so it must survive
    // beginFrame until the button-up event.
    in.beginFrame();
    EXPECT_TRUE(in.pointerDown);  // kept across frames
    in.handle(mouse(SDL_EVENT_MOUSE_BUTTON_UP, 100, 50));
    EXPECT_TRUE(in.pointerReleased);
    EXPECT_FALSE(in.pointerDown);

    // A finger counts once: SDL's mouse copies of touches are dropped.
    in.device = Device::Nintendo;
    in.beginFrame();
    SDL_Event f{};
    f.type = SDL_EVENT_FINGER_DOWN;
    f.tfinger.touchID = 5;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    in.handle(f);
    // SDL's mouse copies of the touch carry SDL_TOUCH_MOUSEID at 10,10. Had they been used,
    // pointerX would read 10 instead of the finger's value.
    in.handle(mouse(SDL_EVENT_MOUSE_BUTTON_DOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    in.handle(mouse(SDL_EVENT_MOUSE_MOTION, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(in.pointerPressed);
    // The finger's normalized 0.5 and 0.25 come out as 480 and 160 in pointer units.
    EXPECT_FLOAT_EQ(in.pointerX, 480);
    EXPECT_FLOAT_EQ(in.pointerY, 160);
    EXPECT_EQ(in.device, Device::Nintendo);  // fingers never change the family
    // The release reuses the same finger event, so touchID and the coordinates match the press.
    f.type = SDL_EVENT_FINGER_UP;
    in.beginFrame();
    in.handle(f);
    SDL_Event up = mouse(SDL_EVENT_MOUSE_BUTTON_UP, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    in.handle(up);
    EXPECT_TRUE(in.pointerReleased);
    // Still 480 after the touch-mouse button-up: that copy did not move the pointer.
    EXPECT_FLOAT_EQ(in.pointerX, 480);

    // Fractional wheel steps add up.
    in.beginFrame();
    // Four wheel events of 0.25 each must sum to 1.0 within one frame. A wheel event also marks
    // the pointer as in use.
    for (int i = 0; i < 4; ++i) {
        SDL_Event w{};
        w.type = SDL_EVENT_MOUSE_WHEEL;
        w.wheel.y = 0.25f;
        w.wheel.which = 1;
        in.handle(w);
    }
    EXPECT_FLOAT_EQ(in.wheel, 1.0f);
    EXPECT_TRUE(in.usingPointer);
}

TEST(InputDigest, StickAndDpadRepeat) {
    uitest::FrameDriver d;
    oui::Input& in = oui::input();
    // Runs one empty frame at time t and reports whether up fired. endFrame(t) is where a held
    // stick or D-pad direction turns into timed repeats.
    auto step = [&](double t) {
        in.beginFrame();
        in.endFrame(t);
        return in.up;
    };
    // A negative Y is up, and -0.8 is past the threshold.
    in.stickY = -0.8f;
    // At once, after 0.35 s, then every 0.09 s.
    struct Case {
        double t;
        bool up;
    } stick[] = {{0, true}, {0.2, false}, {0.35, true}, {0.40, false}, {0.45, true}, {0.50, false}, {0.545, true}};
    for (const Case& c : stick) EXPECT_EQ(step(c.t), c.up) << c.t;
    // Centring the stick ends the hold, so the next push starts the timing over.
    in.stickY = 0;
    EXPECT_FALSE(step(0.6));
    in.stickY = -0.6f;
    EXPECT_TRUE(step(0.61));   // pushed again: the delay starts over
    EXPECT_FALSE(step(0.70));
    in.stickY = -0.5f;         // exactly at the threshold is not past it
    EXPECT_FALSE(step(2.0));

    SDL_Event b{};
    b.type = SDL_EVENT_GAMEPAD_BUTTON_DOWN;
    b.gbutton.button = SDL_GAMEPAD_BUTTON_DPAD_DOWN;
    in.beginFrame();
    in.handle(b);
    // The press fires at once, and the delay counts from 10: nothing at 10.2, a repeat at 10.35,
    // another by 10.45.
    in.endFrame(10);
    EXPECT_TRUE(in.down);  // the press itself
    auto down = [&](double t) {
        in.beginFrame();
        in.endFrame(t);
        return in.down;
    };
    EXPECT_FALSE(down(10.2));
    EXPECT_TRUE(down(10.35));
    EXPECT_TRUE(down(10.45));
    // The button-up event ends the hold, so no repeat can come at 10.6.
    b.type = SDL_EVENT_GAMEPAD_BUTTON_UP;
    in.beginFrame();
    in.handle(b);
    EXPECT_FALSE(down(10.6));  // released: no more repeats
}

TEST(InputDigest, QuitDropAndFocus) {
    uitest::FrameDriver d;
    oui::Input& in = oui::input();
    SDL_Event e{};
    e.type = SDL_EVENT_QUIT;
    // The quit is handled before beginFrame and still reads true after it: quitRequested is not
    // cleared each frame.
    in.handle(e);
    in.beginFrame();
    EXPECT_TRUE(in.quitRequested);
    // drop.data is a plain char pointer in SDL's event, hence a writable array here.
    char path[] = "/tmp/orvanta.ipa";
    e = {};
    e.type = SDL_EVENT_DROP_FILE;
    e.drop.data = path;
    in.handle(e);
    EXPECT_EQ(in.drop, "/tmp/orvanta.ipa");
    e = {};
    e.type = SDL_EVENT_WINDOW_FOCUS_LOST;
    in.handle(e);
    EXPECT_TRUE(in.focusLost);
    // drop and focusLost are one-frame signals that beginFrame clears, unlike quitRequested.
    in.beginFrame();
    EXPECT_TRUE(in.drop.empty());
    EXPECT_FALSE(in.focusLost);
}

// Gamepads through SDL's virtual joystick.
class VirtualPad : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a window manager the test window may never get the input focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // A machine where the gamepad subsystem cannot start skips this fixture's tests instead of
        // failing them.
        if (!SDL_Init(SDL_INIT_GAMEPAD)) GTEST_SKIP() << SDL_GetError();
    }
    void TearDown() override {
        // Input's gamepads are shut down before the SDL subsystem they come from is quit.
        oui::input().shutdown();
        SDL_QuitSubSystem(SDL_INIT_GAMEPAD);
    }
    // Describes a pad with every standard axis and button. The PS4 type gets one vendor/product
    // pair and name, any other type a second pair, so SDL's type detection picks up the intended
    // family.
    SDL_JoystickID attach(SDL_GamepadType type) {
        SDL_VirtualJoystickDesc desc;
        SDL_INIT_INTERFACE(&desc);
        desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
        desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
        desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
        desc.vendor_id = type == SDL_GAMEPAD_TYPE_PS4 ? 0x054c : 0x045e;
        desc.product_id = type == SDL_GAMEPAD_TYPE_PS4 ? 0x09cc : 0x02ea;
        desc.name = type == SDL_GAMEPAD_TYPE_PS4 ? "Test PS4 Pad" : "Test Xbox Pad";
        // Returns 0 on failure, which the test asserts against.
        return SDL_AttachVirtualJoystick(&desc);
    }
    void pump(oui::Input& in) {
        // SDL_UpdateJoysticks applies pending virtual axis and button changes before the queue is
        // drained into Input.
        SDL_UpdateJoysticks();
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) in.handle(e);
    }
};

TEST_F(VirtualPad, AddedTwiceOpensOnceTriggerActivatesWithoutAction) {
    uitest::FrameDriver d;
    oui::Input& in = oui::input();
    const SDL_JoystickID id = attach(SDL_GAMEPAD_TYPE_PS4);
    ASSERT_NE(id, 0u);
    in.beginFrame();
    // The pump delivers SDL's own added event. The hand-made duplicate that follows must not open
    // a second pad.
    pump(in);
    SDL_Event added{};
    added.type = SDL_EVENT_GAMEPAD_ADDED;
    added.gdevice.which = id;
    in.handle(added);
    ASSERT_EQ(in.gamepads.size(), 1u);
    EXPECT_EQ(in.gamepadName(), "Test PS4 Pad");
    SDL_Joystick* js = SDL_GetJoystickFromID(id);
    ASSERT_NE(js, nullptr);
    in.beginFrame();
    // A full right trigger makes this pad active and sets the PlayStation family, yet no trigger
    // maps to an action.
    SDL_SetJoystickVirtualAxis(js, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 32767);
    pump(in);
    EXPECT_EQ(in.activePad, in.gamepads[0]);
    EXPECT_EQ(in.device, Device::PlayStation);
    EXPECT_TRUE(fired(in).empty());
    in.beginFrame();
    SDL_SetJoystickVirtualButton(js, SDL_GAMEPAD_BUTTON_SOUTH, true);
    pump(in);
    EXPECT_TRUE(in.confirm);
    // padButtons holds the raw SDL button codes pressed this frame.
    EXPECT_EQ(in.padButtons, (std::vector<int>{SDL_GAMEPAD_BUTTON_SOUTH}));
    in.rumble(2.0f, 50);  // clamped, no failure
    // After detaching, the pump delivers the removal: the list empties, activePad becomes null and
    // the name becomes empty.
    SDL_DetachVirtualJoystick(id);
    in.beginFrame();
    pump(in);
    EXPECT_TRUE(in.gamepads.empty());
    EXPECT_EQ(in.activePad, nullptr);
    EXPECT_EQ(in.gamepadName(), "");
}
