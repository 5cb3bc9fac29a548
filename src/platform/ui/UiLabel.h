#pragma once
// A screen-space text label drawn inside its object's UiElement rect.
//
// One line per '\n', aligned horizontally by `alignment` and centred vertically in the rect.
// Labels never take presses.

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/TextMesh.h"

namespace platform {

class UiLabel final : public Component {
public:
    std::string text;  // UTF-8
    Color color = Color::Black();
    float fontSize = 24.0f;  // line height in points
    TextAlignment alignment = TextAlignment::Center;
    bool realMinus = false;  // draws '-' as U+2212, as wide as '+'; `text` keeps '-'

    void SetText(std::string value) { text = std::move(value); }
    const std::string& Text() const { return text; }
};

}  // namespace platform
