/*
 * Ties an object's rigid body to the physics world. Enabling creates a body from the component's
 * settings and the object's placement; disabling destroys it and makes the attached colliders
 * forget theirs. The world is held weakly, so force and velocity calls without a live world or
 * body do nothing, or return zero.
 */
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsScene2D.h"

namespace platform {

BodyId Rigidbody2D::EnsureBody() {
    if (body_.IsValid()) {
        if (auto w = world_.lock(); w && w->world.BodyExists(body_)) {
            return body_;
        }
        // The world is gone or no longer knows this id, so clear it and build a new body below.
        body_ = {};
    }
    std::shared_ptr<PhysicsScene2D> w = Physics2D::WorldFor(Object().GetScene());
    world_ = w;
    const glm::vec3 p = Object().Position();
    BodyDef def;
    def.type = bodyType;
    def.position = {p.x, p.y};
    def.angle = BodyAngleOf(Object());
    def.gravityScale = gravityScale;
    def.linearDamping = linearDamping;
    def.angularDamping = angularDamping;
    def.fixedRotation = fixedRotation;
    def.mass = mass;
    // Each rebuilt body takes a fresh user id from the world's counter.
    def.userId = w->nextUserId++;
    body_ = w->world.CreateBody(def);
    lastWrittenPosition_ = {p.x, p.y};
    if (std::find(w->bodies.begin(), w->bodies.end(), this) == w->bodies.end()) {
        w->bodies.push_back(this);  // once per world, however often the body is rebuilt
    }
    return body_;
}

void Rigidbody2D::DropBody() {
    // Destroying the body also destroys its colliders in the world, so the attached components are
    // told first.
    for (Collider2D* c : attached_) {
        c->Forget();
    }
    attached_.clear();
    if (auto w = world_.lock(); w && body_.IsValid()) {
        w->world.DestroyBody(body_);
    }
    body_ = {};
}

void Rigidbody2D::OnEnable() {
    EnsureBody();
}

void Rigidbody2D::OnDisable() {
    DropBody();
}

void Rigidbody2D::AddForce(glm::vec2 force) {
    if (auto w = world_.lock(); w && body_.IsValid()) {
        w->world.AddForce(body_, force);
    }
}

glm::vec2 Rigidbody2D::Velocity() const {
    auto w = world_.lock();
    return w && body_.IsValid() ? w->world.GetLinearVelocity(body_) : glm::vec2(0, 0);
}

void Rigidbody2D::SetVelocity(glm::vec2 velocity) {
    if (auto w = world_.lock(); w && body_.IsValid()) {
        w->world.SetLinearVelocity(body_, velocity);
    }
}

}  // namespace platform
