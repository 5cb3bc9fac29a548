#pragma once
// The orthographic camera: what part of the world the screen shows.
//
// The camera looks along +z from its object's world position; rotation is ignored. Screen
// coordinates are pixels with (0, 0) at the bottom-left corner and y growing upwards.
// The visible height is 2 × orthographicSize world units; the visible width follows the
// screen's aspect (width / height in pixels).

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace platform {

class Scene;

class Camera : public Component {
public:
    /// Half the visible height, in world units.
    float orthographicSize = 5.0f;

    /// The scene's main camera: the first camera on an active object tagged "MainCamera",
    /// else the first camera at all; null when the scene has none.
    static Camera* Main();

    float Aspect() const;
    /// Screen point (pixels, y up) to world; `screen.z` is the distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    /// World point to screen pixels (y up); z is the distance in front of the camera.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    /// World units per screen pixel.
    float WorldUnitsPerPixel() const;

private:
    static Camera* FindMain(Scene& scene);
};

}  // namespace platform
