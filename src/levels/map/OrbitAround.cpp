/*
 * Rotates the object about its target's current position, then turns it to face that point.
 */
#include "levels/map/OrbitAround.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace sumcross {

void OrbitAround::Update() {
    const platform::SceneObject* target = objectToOrbit.Get();
    if (target == nullptr) {
        return;
    }
    const glm::vec3 centre = target->Position();
    platform::SceneObject& self = Object();
    // Scaled by frame time: 60 degrees per second over 0.05 s turns 3 degrees.
    self.RotateAround(centre, axis, rotationSpeed * platform::Time::DeltaTime());
    self.LookAt(centre, {0, 1, 0});
}

}  // namespace sumcross
