/*
 * Keeps a spring in the physics world in step with the component's settings. Enabling only
 * registers the component with its world; Sync makes the joint once both bodies are enabled, and
 * replaces it when the settings differ from those it was built with. Disabling or destroying the
 * component removes the joint.
 */
#include "platform/physics/SpringJoint2D.h"

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsScene2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {

namespace {
// Body ids are never reused, so a rebuilt body compares unequal and forces a new joint.
// collideConnected is left out because Sync never sets it.
bool SameSettings(const SpringJointDef& a, const SpringJointDef& b) {
    return a.bodyA == b.bodyA && a.bodyB == b.bodyB && a.localAnchorA == b.localAnchorA &&
           a.localAnchorB == b.localAnchorB && a.distance == b.distance &&
           a.frequency == b.frequency && a.dampingRatio == b.dampingRatio;
}
}  // namespace

void SpringJoint2D::Sync(PhysicsScene2D& w) {
    Rigidbody2D* own = Object().GetComponent<Rigidbody2D>();
    Rigidbody2D* other = connectedBody.Get();
    // A body switched off (or on an inactive object) has no place in the world: the spring
    // waits for it rather than making it a body again.
    if (own == nullptr || other == nullptr || own == other || !own->IsActiveAndEnabled() ||
        !other->IsActiveAndEnabled()) {
        if (own == nullptr && !configured_) {
            LogError("SpringJoint2D on '" + Object().Name() + "' needs a Rigidbody2D");
            configured_ = true;
        }
        // With joint_ cleared, the first Sync that finds both bodies enabled builds the spring
        // again.
        Drop();
        return;
    }
    SpringJointDef def;
    def.bodyA = own->EnsureBody();
    def.bodyB = other->EnsureBody();
    if (!configured_) {
        const glm::vec3 anchorWorld = Object().TransformPoint({anchor, 0});
        if (autoConfigureConnectedAnchor) {
            connectedAnchor = glm::vec2(other->Object().InverseTransformPoint(anchorWorld));
        }
        // Runs after the connected anchor is settled, as it measures to it. World anchors at (0,
        // 0) and (3, 4) give 5; if the connected anchor was also derived above, the distance is
        // about 0.
        if (autoConfigureDistance) {
            const glm::vec3 connectedWorld = other->Object().TransformPoint({connectedAnchor, 0});
            distance = glm::distance(glm::vec2(anchorWorld), glm::vec2(connectedWorld));
        }
        configured_ = true;
    }
    def.localAnchorA = anchor;
    def.localAnchorB = connectedAnchor;
    def.distance = distance;
    def.frequency = frequency;
    def.dampingRatio = dampingRatio;
    // The id alone proves nothing: destroying either body removes the joint from the world.
    if (joint_.IsValid() && w.world.JointExists(joint_) && SameSettings(def, built_)) {
        return;
    }
    Drop();
    joint_ = w.world.CreateSpringJoint(def);
    built_ = def;
}

void SpringJoint2D::Drop() {
    if (auto w = world_.lock(); w && joint_.IsValid()) {
        w->world.DestroyJoint(joint_);
    }
    joint_ = {};
}

void SpringJoint2D::OnEnable() {
    std::shared_ptr<PhysicsScene2D> w = Physics2D::WorldFor(Object().GetScene());
    // Re-enabling in the same world must not add a second entry to its joint list.
    if (world_.lock() != w) {
        world_ = w;
        w->joints.push_back(this);
    }
}

void SpringJoint2D::OnDisable() {
    Drop();
}

void SpringJoint2D::OnDestroy() {
    Drop();
}

}  // namespace platform
