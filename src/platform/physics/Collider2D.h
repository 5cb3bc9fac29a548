#pragma once
// Colliders: shapes on a body (the nearest Rigidbody2D on the object or a parent; a collider
// without one gets a static body of its own). The object's layer is the collider's layer.
//
// Switching the component on or off switches the collider; a collider switched on while it
// already overlaps a trigger begins that contact in the next physics step. The shape is taken
// from the object's placement relative to the body when the collider is switched on.

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

class PhysicsScene2D;
class Rigidbody2D;

class Collider2D : public Component {
public:
    bool IsTrigger() const { return isTrigger_; }
    /// Switches between trigger (reports contacts, no response) and solid, at once.
    void SetTrigger(bool trigger);
    glm::vec2 offset{0, 0};  // world units, in the object's local frame before scale

    /// The body this collider sits on (null for one with its own static body).
    Rigidbody2D* AttachedRigidbody() const { return attachedBody_.Get(); }
    ColliderId Id() const { return collider_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Fills the shape part of the definition, in the body's frame (`origin` is the body's
    /// world position).
    virtual void DescribeShape(ColliderDef& def, glm::vec2 origin) const = 0;

private:
    friend class Rigidbody2D;
    friend class Physics2DSystem;
    void Build();
    void Forget() { collider_ = {}; }

    bool isTrigger_ = false;
    std::weak_ptr<PhysicsScene2D> world_;
    ColliderId collider_{};
    BodyId ownBody_{};  // the static body of a collider without a Rigidbody2D
    Ref<Rigidbody2D> attachedBody_;
    std::uint64_t userId_ = 0;
};

/// An axis-aligned box (turned with its object) of `size` world units before scale.
class BoxCollider2D : public Collider2D {
public:
    glm::vec2 size{1, 1};

protected:
    void DescribeShape(ColliderDef& def, glm::vec2 origin) const override;
};

/// A convex polygon of up to 8 points in the object's local frame.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<glm::vec2> points;

protected:
    void DescribeShape(ColliderDef& def, glm::vec2 origin) const override;
};

}  // namespace platform
