#pragma once
// A screen-space image: one procedural sprite stretched over its object's UiElement rect.

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace platform {

class UiImage final : public Component {
public:
    /// Name of a procedural sprite ("card", "button", "pause", ...); empty draws a plain
    /// filled rectangle (a dim layer).
    std::string sprite;
    Color color = Color::White();  // tint with alpha
    /// When set, a press on the image is taken by the UI and never reaches the world below,
    /// even where no control is (the dim layer of a modal menu blocks the board this way).
    bool raycastTarget = true;
};

}  // namespace platform
