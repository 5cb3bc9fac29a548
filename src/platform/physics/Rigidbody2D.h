#pragma once
// A rigid body in the scene's 2D world; colliders on its object and below it move with it.

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

class Collider2D;
class PhysicsScene2D;

class Rigidbody2D final : public Component {
public:
    // Settings read when the body is created (on enable); set them before that.
    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1;
    float linearDamping = 0;
    float angularDamping = 0.05f;
    bool fixedRotation = false;
    float mass = 1;  // kg

    /// Adds a force in newtons for the next physics step.
    void AddForce(glm::vec2 force);
    glm::vec2 Velocity() const;
    void SetVelocity(glm::vec2 velocity);
    /// The body in the world, made now if it does not exist yet (colliders call it).
    BodyId EnsureBody();
    BodyId Body() const { return body_; }
    std::shared_ptr<PhysicsScene2D> World() const { return world_.lock(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2DSystem;
    friend class Collider2D;
    void DropBody();

    std::weak_ptr<PhysicsScene2D> world_;
    BodyId body_{};
    glm::vec2 lastWrittenPosition_{0, 0};
    std::vector<Collider2D*> attached_;
};

}  // namespace platform
