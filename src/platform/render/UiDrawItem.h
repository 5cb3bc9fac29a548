#pragma once
// One thing the renderer draws for the UI this frame: an image or a text, in screen space.
//
// A frame's items come in draw order (first drawn first, the last on top) and are drawn after
// the world. Colours are final: widget colour × pressed or disabled tint × group alpha; the
// renderer only multiplies them with the sprite's or glyphs' own colours.

#include <string>

#include "platform/core/Color.h"
#include "platform/render/TextMesh.h"
#include "platform/render/UiRect.h"

namespace platform {

struct UiDrawItem {
    enum class Kind { Image, Text };

    Kind kind = Kind::Image;
    UiRect rect;           // pixels, y up; an image fills it, a text is placed inside it
    std::string sprite{};  // Image: procedural sprite name; empty means a plain filled rectangle
    std::string text{};    // Text: UTF-8, one line per '\n'
    Color color = Color::White();
    float fontSize = 0;                               // Text: line height in pixels
    TextAlignment alignment = TextAlignment::Center;  // Text: horizontal; vertically centred
    /// Part of a switched-off control (already greyed through `color`); for effects or checks.
    bool disabled = false;
};

}  // namespace platform
