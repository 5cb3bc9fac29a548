#pragma once
// Engine-neutral input events, translated from SDL by InputPump.

#include <glm/vec2.hpp>

#include "platform/core/Input.h"

namespace platform {

enum class InputEventType {
    PointerDown,  ///< the one pointer (mouse button or first finger) went down
    PointerMove,  ///< it moved while down
    PointerUp,    ///< it was released (or its finger was cancelled)
    Back,         ///< Escape or the Android back key
    Key,          ///< one of the game's keys went down; `key` holds it
    Text,         ///< a symbol character was typed; `character` holds it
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
    platform::Key key = platform::Key::Left;
    char character = 0;
};

}  // namespace platform
