#pragma once
// Engine-neutral input events, translated from SDL by InputPump.

#include <glm/vec2.hpp>

namespace platform {

enum class InputEventType {
    PointerDown,  ///< the one pointer (mouse button or first finger) went down
    PointerMove,  ///< it moved while down
    PointerUp,    ///< it was released (or its finger was cancelled)
    Back,         ///< Escape or the Android back key
    Resize,       ///< the drawable area changed size; `size` holds it
    Quit,         ///< the window was closed or the OS asked the app to end
    Exposed,      ///< the window lost its picture (uncovered, restored): draw it anew
};

struct InputEvent {
    InputEventType type = InputEventType::Quit;
    /// Pointer events: screen pixels, origin at the bottom-left corner, y up.
    glm::vec2 position{0.0f};
    /// Resize events: new drawable size in pixels.
    glm::ivec2 size{0};
};

}  // namespace platform
