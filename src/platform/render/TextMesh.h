#pragma once
// UTF-8 text drawn in world space on its object's local x-y plane.
//
// The text is laid out on one line per '\n', centred on the object by default; `characterSize`
// is the height of a line in world units before the object's scale.

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace platform {

enum class TextAlignment { Left, Center, Right };

class TextMesh final : public Component {
public:
    std::string text;
    Color color = Color::Black();
    float characterSize = 1.0f;  // line height in world units
    TextAlignment alignment = TextAlignment::Center;
    int sortingOrder = 0;    // among equal depths, higher draws later (in front)
    bool realMinus = false;  // draws '-' as U+2212, as wide as '+'; `text` keeps '-'
};

}  // namespace platform
