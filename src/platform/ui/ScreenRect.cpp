/*
 * Locates an object by the first source that applies: its widget layout, which needs no camera,
 * then its projected sprite quad, then its projected position. WindowRectOf converts that result
 * to window points and passes a missing one on.
 */
#include "platform/ui/ScreenRect.h"

#include <glm/mat4x4.hpp>

#include "platform/core/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WindowPoints.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiElement.h"

namespace platform {

std::optional<UiRect> ScreenRectOf(const SceneObject& object) {
    if (const UiElement* widget = object.GetComponent<UiElement>()) {
        return widget->ScreenRect();
    }
    const Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return std::nullopt;
    }
    const SpriteRenderer* sprite = object.GetComponent<SpriteRenderer>();
    if (sprite == nullptr) {
        const glm::vec3 at = camera->WorldToScreenPoint(object.Position());
        return UiRect{{at.x, at.y}, {at.x, at.y}};
    }
    // The quad the renderer draws: `size` centred on the object in its local x-y plane.
    const glm::mat4 world = object.LocalToWorld();
    const glm::vec2 half = sprite->size * 0.5f;
    UiRect bounds;
    bool first = true;
    // A rotated or tilted quad can have any corner outermost, so all are projected. A 2 by 2 quad
    // turned 45 degrees in its plane and seen face on spans about 2.83 units each way, not 2.
    for (const glm::vec2 corner : {glm::vec2(-half.x, -half.y), glm::vec2(half.x, -half.y),
                                   glm::vec2(half.x, half.y), glm::vec2(-half.x, half.y)}) {
        const glm::vec3 p =
            camera->WorldToScreenPoint(glm::vec3(world * glm::vec4(corner, 0.0f, 1.0f)));
        const glm::vec2 screen(p.x, p.y);
        // The first corner seeds both ends; a box grown from a fixed point such as the origin
        // would stretch to include it.
        bounds.min = first ? screen : glm::min(bounds.min, screen);
        bounds.max = first ? screen : glm::max(bounds.max, screen);
        first = false;
    }
    return bounds;
}

std::optional<std::array<double, 4>> WindowRectOf(const SceneObject& object) {
    const std::optional<UiRect> rect = ScreenRectOf(object);
    if (!rect) {
        return std::nullopt;
    }
    return PixelRectToWindowPoints(rect->min, rect->max);
}

}  // namespace platform
