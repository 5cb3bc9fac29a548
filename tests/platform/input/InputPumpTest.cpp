/*
 * Feeds hand-built SDL events to InputPump and checks the InputEvent that comes out, or that
 * nothing does. Small helpers fill in mouse, finger and key events, which go straight to
 * Translate; the last test sends its events through SDL's own queue and Poll. The pump keeps state
 * between calls, namely the screen size, its scale and who holds the pointer, so the order of
 * calls within a test matters. The fixture gives each test a new pump with the same screen.
 */
#include "platform/input/internal/InputPump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using platform::InputEvent;
using platform::InputEventType;
using platform::InputPump;

// SDL_Event is a union, so the coordinates must go into the member that matches the type. The
// default device id stands for a real mouse; SDL_TOUCH_MOUSEID marks events SDL made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards, not
// in pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

// A nonzero repeat marks the presses sent while a key is held down. The modifiers stay zero unless
// the test sets them.
SDL_Event Key(SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

class Input : public ::testing::Test {
protected:
    // 1080 by 1920 pixels with 2 pixels to a mouse unit, so the mouse moves over 540 by 960 units.
    void SetUp() override { pump.SetScreen({1080, 1920}, 2.0f); }
    InputPump pump;
};

TEST_F(Input, MouseIsConvertedToPixelsWithYUp) {
    auto down = pump.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, InputEventType::PointerDown);
    // Scaled first, then flipped: 100 * 2 = 200 across, and 200 * 2 = 400 from the top is 1520
    // from the bottom.
    EXPECT_EQ(down->position, glm::vec2(200, 1920 - 400));
    auto move = pump.Translate(Mouse(SDL_MOUSEMOTION, 110, 200));
    ASSERT_TRUE(move);
    EXPECT_EQ(move->type, InputEventType::PointerMove);
    auto up = pump.Translate(Mouse(SDL_MOUSEBUTTONUP, 110, 960));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, InputEventType::PointerUp);
    // 960 units are 1920 pixels, the full height, so the bottom edge comes out as 0.
    EXPECT_EQ(up->position, glm::vec2(220, 0));
    // Hovering without a press is not a drag.
    EXPECT_FALSE(pump.Translate(Mouse(SDL_MOUSEMOTION, 5, 5)));
}

TEST_F(Input, FirstFingerOwnsThePointerAndOthersAreIgnored) {
    auto down = pump.Translate(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    ASSERT_TRUE(down);
    // The fractions are taken of the pixel size, so the scale of 2 plays no part: 0.5 * 1080 =
    // 540, and 1920 - 0.25 * 1920 = 1440.
    EXPECT_EQ(down->position, glm::vec2(540, 1440));
    EXPECT_FALSE(pump.Translate(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f)));
    EXPECT_FALSE(pump.Translate(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f)));
    EXPECT_FALSE(pump.Translate(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f)));
    // The mouse is refused as well: the pointer has one holder, whatever the device.
    EXPECT_FALSE(pump.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1)));
    EXPECT_TRUE(pump.pointerDown());
    // Just the finger that took the pointer can release it; the earlier lift of finger 8 changed
    // nothing.
    auto up = pump.Translate(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, InputEventType::PointerUp);
    EXPECT_FALSE(pump.pointerDown());
    // Free again: the other finger can take it now.
    EXPECT_TRUE(pump.Translate(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f)));
}

TEST_F(Input, MouseEventsSynthesisedFromTouchAreDropped) {
    ASSERT_TRUE(pump.Translate(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)));
    // The same spot as the finger, since 270 * 2 = 540 and 480 * 2 = 960 are the middle of the
    // screen. Counted as well, one touch would press twice.
    EXPECT_FALSE(pump.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(pump.Translate(Mouse(SDL_MOUSEMOTION, 270, 480, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(pump.Translate(Mouse(SDL_MOUSEBUTTONUP, 270, 480, SDL_TOUCH_MOUSEID)));
    // Still reported, which shows that the synthesised button release did not end the finger's
    // press.
    EXPECT_TRUE(pump.Translate(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)));
    // And touches synthesised from the mouse.
    SDL_Event fake = Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    fake.tfinger.touchId = SDL_MOUSE_TOUCHID;
    // The pointer is free at this point, so the refusal comes from the touch id and not from
    // another holder.
    EXPECT_FALSE(pump.Translate(fake));
}

TEST_F(Input, EscapeAndAndroidBackAreBackOnce) {
    for (SDL_Scancode code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        auto back = pump.Translate(Key(code));
        ASSERT_TRUE(back) << code;
        EXPECT_EQ(back->type, InputEventType::Back);
        // A held key must not go back several times, so the repeat gives no event at all.
        EXPECT_FALSE(pump.Translate(Key(code, 1))) << "key repeat";
    }
    EXPECT_FALSE(pump.Translate(Key(SDL_SCANCODE_A)));
}

TEST_F(Input, GameKeysAndTypedSymbols) {
    const struct {
        SDL_Scancode code;
        Uint16 mod;
        Uint8 repeat;
        // Empty when the pump should give no event for the key.
        std::optional<platform::Key> key;
    } keys[] = {
        {SDL_SCANCODE_LEFT, 0, 0, platform::Key::Left},
        {SDL_SCANCODE_RIGHT, 0, 1, platform::Key::Right},  // arrows walk on while held
        {SDL_SCANCODE_UP, 0, 0, platform::Key::Up},
        {SDL_SCANCODE_DOWN, 0, 0, platform::Key::Down},
        {SDL_SCANCODE_BACKSPACE, 0, 0, platform::Key::Backspace},
        {SDL_SCANCODE_Z, KMOD_LCTRL, 0, platform::Key::Undo},
        {SDL_SCANCODE_Z, KMOD_LGUI, 0, platform::Key::Undo},
        {SDL_SCANCODE_Z, KMOD_LCTRL, 1, std::nullopt},  // one undo per press
        {SDL_SCANCODE_Z, 0, 0, std::nullopt},
    };
    for (const auto& k : keys) {
        // Plain Key is the event builder above; the pump's own type is written platform::Key
        // throughout to keep the two apart.
        SDL_Event e = Key(k.code, k.repeat);
        e.key.keysym.mod = k.mod;
        auto event = pump.Translate(e);
        // An assertion, so that both optionals are known to be filled before they are read below.
        ASSERT_EQ(event.has_value(), k.key.has_value()) << k.code << " mod " << k.mod;
        if (event) {
            EXPECT_EQ(event->type, InputEventType::Key);
            EXPECT_EQ(event->key, *k.key) << k.code;
        }
    }
    // A typed "x" becomes the multiplication sign '*'. Other letters are dropped, and so is text
    // of more than one character, even if it is all digits.
    const struct {
        const char* text;
        char symbol;  // 0: ignored
    } typed[] = {{"7", '7'}, {"+", '+'}, {"=", '='}, {"/", '/'}, {"x", '*'}, {"a", 0}, {"12", 0}};
    for (const auto& t : typed) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The text field is an array of fixed size; this copy stays within it and ends it with a
        // zero.
        SDL_strlcpy(e.text.text, t.text, sizeof(e.text.text));
        auto event = pump.Translate(e);
        ASSERT_EQ(event.has_value(), t.symbol != 0) << t.text;
        if (event) {
            EXPECT_EQ(event->type, InputEventType::Text);
            EXPECT_EQ(event->character, t.symbol);
        }
    }
}

TEST_F(Input, PushedEventsArriveThroughPollWithoutAWindow) {
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 600;
    resize.window.data2 = 800;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error, so just 1 will do.
    ASSERT_EQ(SDL_PushEvent(&resize), 1) << SDL_GetError();
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    std::vector<InputEvent> events;
    pump.Poll(events);
    // Exactly the two pushed events, in the order they were pushed.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEventType::Resize);
    // The window event carries window units, so the scale from SetUp applies: 600 * 2 by 800 * 2.
    EXPECT_EQ(events[0].size, glm::ivec2(1200, 1600));
    EXPECT_EQ(events[1].type, InputEventType::Quit);
    // The new size is used for the next positions.
    auto down = pump.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 0, 0));
    ASSERT_TRUE(down);
    // The top edge is now at 1600; with the old height it would be 1920.
    EXPECT_EQ(down->position, glm::vec2(0, 1600));
}

}  // namespace
