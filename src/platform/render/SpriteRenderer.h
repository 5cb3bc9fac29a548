#pragma once
// Draws one procedural sprite on its object's local x-y plane, centred on the object.
//
// `size` is the drawn size in world units before the object's scale; the drawn size in world
// space (what layout code measures) is `DrawnSize()`. Sprites are named ("tile", "cell",
// "sphere", ...); the renderer owns the textures behind the names.

#include <glm/vec2.hpp>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace platform {

class SpriteRenderer final : public Component {
public:
    std::string sprite;            // name of a procedural sprite
    Color color = Color::White();  // tint, multiplied with the sprite's own colours
    glm::vec2 size{1, 1};          // world units, before the object's scale
    int sortingOrder = 0;          // among equal depths, higher draws later (in front)

    /// Width and height in world units as drawn: `size` × the object's world scale.
    glm::vec2 DrawnSize() const;
};

}  // namespace platform
