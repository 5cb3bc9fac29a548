/*
 * Multiplies a sprite's size by its object's world scale, ignoring the sign that mirroring gives.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/SceneObject.h"

namespace platform {

glm::vec2 SpriteRenderer::DrawnSize() const {
    const glm::vec3 scale = Object().LossyScale();
    return {size.x * std::abs(scale.x), size.y * std::abs(scale.y)};
}

}  // namespace platform
