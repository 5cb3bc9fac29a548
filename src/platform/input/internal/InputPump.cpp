/*
 * Takes events from SDL's queue one at a time and passes each through Translate, which either
 * makes one InputEvent or drops it. Pointer events go through a small state machine in owner_: a
 * press claims the pointer, and only the device that claimed it can move or release it. Positions
 * are converted with pixelSize_ and density_ as they stand at that moment, so a resize in the
 * queue affects the events behind it. If SDL's event subsystem did not start, Poll and Wait return
 * at once.
 */
#include "platform/input/internal/InputPump.h"

#include <SDL.h>

#include <cmath>
#include <utility>

#include "platform/core/ClampToInt.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

// Arrows, Tab and Backspace repeat while held (the cursor walks on); undo, Enter and Space do
// not.
std::optional<Key> GameKey(const SDL_Keysym& keysym, bool repeat) {
    // Scancodes name key positions, not letters, so undo stays at the place of Z on a US keyboard
    // whatever layout is active.
    switch (keysym.scancode) {
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_BACKSPACE:
        case SDL_SCANCODE_DELETE:
            return Key::Backspace;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return repeat ? std::nullopt : std::optional<Key>(Key::Enter);
        case SDL_SCANCODE_SPACE:
            return repeat ? std::nullopt : std::optional<Key>(Key::Space);
        case SDL_SCANCODE_TAB:
            return (keysym.mod & KMOD_SHIFT) != 0 ? Key::BackTab : Key::Tab;
        case SDL_SCANCODE_Z:
            if (!repeat && (keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0) {
                return Key::Undo;
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// The characters of an equation, as typed: digits, "+-*/=", and "x" for times.
std::optional<char> SymbolOf(const char* text) {
    // Takes exactly one byte, which drops pasted or composed strings and any non-ASCII character,
    // as UTF-8 needs at least two bytes for those. The order matters: text[1] is read only once
    // text[0] is known not to be the terminator.
    if (text == nullptr || text[0] == '\0' || text[1] != '\0') {
        return std::nullopt;
    }
    const char c = text[0];
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '*' || c == '/' || c == '=') {
        return c;
    }
    if (c == 'x' || c == 'X') {
        return '*';
    }
    return std::nullopt;
}

}  // namespace

InputPump::InputPump(std::function<ScreenMetrics()> screen) : screen_(std::move(screen)) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        LogError(std::string("Cannot start SDL events; no input will arrive: ") + SDL_GetError());
    } else {
        // SDL counts the starts of a subsystem, so the destructor may quit it only if this start
        // succeeded.
        eventsStarted_ = true;
    }
    if (screen_) {
        const ScreenMetrics metrics = screen_();
        SetScreen(metrics.pixelSize, metrics.density);
    }
}

InputPump::~InputPump() {
    if (eventsStarted_) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
}

void InputPump::SetScreen(glm::ivec2 pixelSize, float density) {
    pixelSize_ = pixelSize;
    // A zero, negative or NaN density fails the comparison and becomes 1, so positions are not
    // collapsed or mirrored.
    density_ = density > 0.0f ? density : 1.0f;
}

void InputPump::Poll(std::vector<InputEvent>& out) {
    if (!eventsStarted_) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        if (std::optional<InputEvent> translated = Translate(event)) {
            out.push_back(*translated);
        }
    }
}

void InputPump::Wait(std::optional<double> seconds) {
    // A time of zero or less means no sleep, while no value at all becomes -1, SDL's endless wait.
    // A wait of 0.0004 s is rounded up to 1 ms; cut down to 0 it would return at once and the
    // caller would spin.
    if (!eventsStarted_ || (seconds && *seconds <= 0)) {
        return;
    }
    // Leaves the event in the queue for the next Poll. Rounded up: a wait that ends a little
    // early only runs an idle frame that waits again.
    SDL_WaitEventTimeout(nullptr, seconds ? ClampToInt(std::ceil(*seconds * 1000.0)) : -1);
}

void InputPump::WakeFromAnyThread() {
    // Any event ends a wait; the game ignores this kind. SDL's queue may be pushed from any
    // thread.
    SDL_Event event{};
    // Translate has no case for this type, so Poll takes it off the queue and adds nothing. SDL
    // copies the event, so a local variable is enough.
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

glm::vec2 InputPump::FromPoints(float x, float y) const {
    // SDL counts y down from the top, the game up from the bottom. On a 1080 x 1920 pixel screen
    // with density 2, the point (100, 50) becomes (200, 1820).
    return {x * density_, static_cast<float>(pixelSize_.y) - y * density_};
}

glm::vec2 InputPump::FromNormalised(float x, float y) const {
    // SDL gives finger positions as fractions of the window, so density plays no part. On a 1080 x
    // 1920 screen (0.5, 0.25) becomes (540, 1440).
    return {x * static_cast<float>(pixelSize_.x), (1.0f - y) * static_cast<float>(pixelSize_.y)};
}

std::optional<InputEvent> InputPump::Translate(const SDL_Event& event) {
    auto pointer = [this](InputEventType type, glm::vec2 at) {
        // Runs only for events that passed the owner checks, so pointerPosition() is not disturbed
        // by ignored fingers or a hovering mouse.
        position_ = at;
        InputEvent e;
        e.type = type;
        e.position = at;
        return std::optional<InputEvent>(e);
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                owner_ != Owner::None) {
                return std::nullopt;
            }
            owner_ = Owner::Mouse;
            return pointer(
                InputEventType::PointerDown,
                FromPoints(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        case SDL_MOUSEMOTION:
            // Without a press the mouse owns nothing, so plain hovering gives no move events.
            if (event.motion.which == SDL_TOUCH_MOUSEID || owner_ != Owner::Mouse) {
                return std::nullopt;
            }
            return pointer(
                InputEventType::PointerMove,
                FromPoints(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                owner_ != Owner::Mouse) {
                return std::nullopt;
            }
            // The release must free the pointer, or every later press by mouse or finger would be
            // refused.
            owner_ = Owner::None;
            return pointer(
                InputEventType::PointerUp,
                FromPoints(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        case SDL_FINGERDOWN:
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || owner_ != Owner::None) {
                return std::nullopt;
            }
            owner_ = Owner::Finger;
            // Remembered because all fingers send the same event types; the id alone tells the
            // owner's moves and release from those of a second finger.
            finger_ = event.tfinger.fingerId;
            return pointer(InputEventType::PointerDown,
                           FromNormalised(event.tfinger.x, event.tfinger.y));
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || owner_ != Owner::Finger ||
                event.tfinger.fingerId != finger_) {
                return std::nullopt;
            }
            if (event.type == SDL_FINGERUP) {
                // A second finger still on the screen does not take over: its moves are dropped,
                // and the pointer stays free until a new press.
                owner_ = Owner::None;
                return pointer(InputEventType::PointerUp,
                               FromNormalised(event.tfinger.x, event.tfinger.y));
            }
            return pointer(InputEventType::PointerMove,
                           FromNormalised(event.tfinger.x, event.tfinger.y));
        case SDL_KEYDOWN:
            // A repeat of a held Escape or back key falls through to GameKey, which does not know
            // these keys, so one press gives one Back.
            if (event.key.repeat == 0 && (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                          event.key.keysym.scancode == SDL_SCANCODE_AC_BACK)) {
                InputEvent e;
                e.type = InputEventType::Back;
                return e;
            }
            if (std::optional<Key> key = GameKey(event.key.keysym, event.key.repeat != 0)) {
                InputEvent e;
                e.type = InputEventType::Key;
                e.key = *key;
                return e;
            }
            return std::nullopt;
        case SDL_TEXTINPUT:
            // Digits and operators arrive only this way and the space bar only as a key, so no
            // press is reported as both Key and Text.
            if (std::optional<char> symbol = SymbolOf(event.text.text)) {
                InputEvent e;
                e.type = InputEventType::Text;
                e.character = *symbol;
                return e;
            }
            return std::nullopt;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                if (screen_) {
                    const ScreenMetrics metrics = screen_();
                    SetScreen(metrics.pixelSize, metrics.density);
                } else {
                    // The event gives the size in window points. Without a screen function the
                    // last known density is kept: 360 x 640 at density 3 becomes 1080 x 1920
                    // pixels.
                    SetScreen({ClampToInt(event.window.data1 * density_),
                               ClampToInt(event.window.data2 * density_)},
                              density_);
                }
                InputEvent e;
                e.type = InputEventType::Resize;
                // Reports the stored pixel size, the same one later positions are converted with,
                // and not the event's own numbers.
                e.size = pixelSize_;
                return e;
            }
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_RESTORED) {
                InputEvent e;
                e.type = InputEventType::Exposed;
                return e;
            }
            return std::nullopt;
        // Closing the last window also sends SDL_QUIT, so the window close event is not needed.
        case SDL_QUIT:
        case SDL_APP_TERMINATING: {
            InputEvent e;
            e.type = InputEventType::Quit;
            return e;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace platform
