#pragma once
// Pointer and key input of the current frame.
//
// One pointer: the mouse or the first finger. Positions are screen pixels, y up from the bottom
// (see Camera.h). The back key is Escape on a desktop and the back button on a phone. The video
// back end (or a test) fills one InputFrame per frame; the engine publishes it here.

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>

namespace platform {

/// Keys the game reads besides the back key, as bits of InputFrame::keysWentDown.
enum class Key : std::uint32_t {
    Left = 1u << 0,
    Right = 1u << 1,
    Up = 1u << 2,
    Down = 1u << 3,
    Backspace = 1u << 4,
    Undo = 1u << 5,   ///< Ctrl+Z (Cmd+Z on a Mac)
    Enter = 1u << 6,  ///< Return or the keypad's Enter
    Space = 1u << 7,
    Tab = 1u << 8,
    BackTab = 1u << 9,  ///< Shift+Tab
};

struct InputFrame {
    glm::vec2 pointerPosition{0, 0};
    bool pointerWentDown = false;  // pressed during this frame
    bool pointerHeld = false;      // down at the end of this frame
    bool pointerWentUp = false;    // released during this frame
    bool backWentDown = false;
    bool quitRequested = false;
    std::uint32_t keysWentDown = 0;  ///< Key bits pressed during this frame
    /// Symbol characters typed during this frame, in order: digits and "+-*/=".
    std::string typed;
    /// The drawable size in pixels the screen took at the start of this frame; (0, 0) when it
    /// kept its size.
    glm::ivec2 resizedTo{0, 0};

    void PressKey(Key key) { keysWentDown |= static_cast<std::uint32_t>(key); }
};

class Input {
public:
    static glm::vec2 PointerPosition() { return frame_.pointerPosition; }
    static bool PointerWentDown() { return frame_.pointerWentDown; }
    static bool PointerHeld() { return frame_.pointerHeld; }
    static bool PointerWentUp() { return frame_.pointerWentUp; }
    static bool BackWentDown() { return frame_.backWentDown; }
    static bool KeyWentDown(Key key) {
        return (frame_.keysWentDown & static_cast<std::uint32_t>(key)) != 0;
    }
    static const std::string& Typed() { return frame_.typed; }
    static const InputFrame& Current() { return frame_; }

    /// Called by the engine at the start of a frame.
    static void SetFrame(const InputFrame& frame) { frame_ = frame; }

private:
    static inline InputFrame frame_{};
};

}  // namespace platform
