#pragma once
// Turns its object about a node of the map: every frame it orbits the line through the node
// along `axis` and then faces the node, so a set of symbols reads as a turning globe.

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace sumcross {

class OrbitAround : public platform::Component {
public:
    /// The object turned about (its world position now, every frame); nothing moves while
    /// it is unset or gone.
    platform::Ref<platform::SceneObject> objectToOrbit;
    /// World direction of the turning axis.
    glm::vec3 axis{0, 1, 0};
    /// Degrees per second of game time, right-hand sense about `axis`.
    float rotationSpeed = 60.0f;

    void Update() override;
};

}  // namespace sumcross
