#pragma once
// Where an object is on the screen, for scene dumps and tests: a widget's rect, else the
// bounds of its sprite as the main camera draws it, else the point its position projects to.

#include <array>
#include <optional>

#include "platform/render/UiRect.h"

namespace platform {

class SceneObject;

/// Pixels, y up. A widget (UiElement): its layout rect. An object with a SpriteRenderer: the
/// bounding box of the sprite's quad through the object's world transform and the main camera.
/// Any other object: an empty rect at its projected position. Null when the object needs the
/// camera and the scene has none.
std::optional<UiRect> ScreenRectOf(const SceneObject& object);

/// ScreenRectOf as [x, y, width, height] in window points, y down (WindowPoints.h).
std::optional<std::array<double, 4>> WindowRectOf(const SceneObject& object);

}  // namespace platform
