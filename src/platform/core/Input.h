#pragma once
// Pointer and key input of the current frame.
//
// One pointer: the mouse or the first finger. Positions are screen pixels, y up from the bottom
// (see Camera.h). The back key is Escape on a desktop and the back button on a phone. The video
// back end (or a test) fills one InputFrame per frame; the engine publishes it here.

#include <glm/vec2.hpp>

namespace platform {

struct InputFrame {
    glm::vec2 pointerPosition{0, 0};
    bool pointerWentDown = false;  // pressed during this frame
    bool pointerHeld = false;      // down at the end of this frame
    bool pointerWentUp = false;    // released during this frame
    bool backWentDown = false;
    bool quitRequested = false;
};

class Input {
public:
    static glm::vec2 PointerPosition() { return frame_.pointerPosition; }
    static bool PointerWentDown() { return frame_.pointerWentDown; }
    static bool PointerHeld() { return frame_.pointerHeld; }
    static bool PointerWentUp() { return frame_.pointerWentUp; }
    static bool BackWentDown() { return frame_.backWentDown; }
    static const InputFrame& Current() { return frame_; }

    /// Called by the engine at the start of a frame.
    static void SetFrame(const InputFrame& frame) { frame_ = frame; }

private:
    static inline InputFrame frame_{};
};

}  // namespace platform
