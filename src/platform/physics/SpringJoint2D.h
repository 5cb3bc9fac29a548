#pragma once
// A spring from this object's body to a connected body, pulling anchor onto connected anchor.
//
// The joint is (re)built at the start of the next physics step whenever a setting changed, so
// settings may be written one after the other right after AddComponent. The object needs a
// Rigidbody2D. Destroying the component removes the joint.

#include <glm/vec2.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

class PhysicsScene2D;
class Rigidbody2D;

class SpringJoint2D : public Component {
public:
    bool autoConfigureConnectedAnchor = true;  // connected anchor from the bodies' placement
    bool autoConfigureDistance = true;         // distance from the bodies' placement
    float distance = 0;                        // rest length, world units
    float frequency = 1;                       // oscillations per second
    float dampingRatio = 0.5f;                 // 0 undamped, 1 critically damped
    glm::vec2 anchor{0, 0};                    // in this body's frame
    glm::vec2 connectedAnchor{0, 0};           // in the connected body's frame
    Ref<Rigidbody2D> connectedBody;

    bool IsBuilt() const { return joint_.IsValid(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics2DSystem;
    void Sync(PhysicsScene2D& world);
    void Drop();

    std::weak_ptr<PhysicsScene2D> world_;
    JointId joint_{};
    SpringJointDef built_{};
    bool configured_ = false;  // auto-configuration applied once
};

}  // namespace platform
