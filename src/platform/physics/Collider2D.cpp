/*
 * Ties a collider component to a shape in its scene's physics world. The first OnEnable goes
 * through Build, which finds or creates a body, lets the subclass describe its shape, and
 * registers the component under a user id so that contacts and queries can find it. Later enables
 * and disables only switch the existing shape. Outside Build the world is reached through a weak
 * pointer, so calls made after the world is gone leave it alone.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsScene2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {

void Collider2D::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    if (auto w = world_.lock(); w && collider_.IsValid()) {
        w->world.SetColliderTrigger(collider_, trigger);
    }
}

void Collider2D::Build() {
    std::shared_ptr<PhysicsScene2D> w;
    BodyId body;
    glm::vec2 origin;
    if (Rigidbody2D* rb = Object().GetComponentInParent<Rigidbody2D>()) {
        body = rb->EnsureBody();
        w = rb->World();
        origin = glm::vec2(rb->Object().Position());
        attachedBody_ = rb;
        rb->attached_.push_back(this);
    } else {
        w = Physics2D::WorldFor(Object().GetScene());
        const glm::vec3 p = Object().Position();
        BodyDef def;
        def.type = BodyType::Static;
        def.position = {p.x, p.y};
        ownBody_ = w->world.CreateBody(def);
        body = ownBody_;
        origin = {p.x, p.y};
    }
    if (!w) {
        return;
    }
    // User ids are counted per world from 1, so an id carried over could already belong to another
    // collider there.
    if (auto old = world_.lock(); old != w) {
        userId_ = 0;  // a new world: a new identity in it
    }
    world_ = w;
    if (userId_ == 0) {
        userId_ = w->nextUserId++;
    }
    ColliderDef def;
    DescribeShape(def, origin);
    def.layer = Object().Layer();
    def.trigger = isTrigger_;
    def.enabled = true;
    def.userId = userId_;
    collider_ = w->world.CreateCollider(body, def);
    w->colliders[userId_] = this;
}

void Collider2D::OnEnable() {
    auto w = world_.lock();
    // Destroying a body also erases its colliders, so the id may be stale and is looked up before
    // reuse. A collider that is reused keeps the shape described in Build.
    if (w && collider_.IsValid() && w->world.ColliderExists(collider_)) {
        w->world.SetColliderEnabled(collider_, true);
        return;
    }
    collider_ = {};
    Build();
}

void Collider2D::OnDisable() {
    if (auto w = world_.lock(); w && collider_.IsValid()) {
        w->world.SetColliderEnabled(collider_, false);
    }
}

void Collider2D::OnDestroy() {
    if (auto w = world_.lock()) {
        if (collider_.IsValid()) {
            w->world.DestroyCollider(collider_);
        }
        if (ownBody_.IsValid()) {
            w->world.DestroyBody(ownBody_);
        }
        // End contacts queued by the destruction above still carry this id. With the entry gone,
        // it resolves to null and the other side gets an exit without a collider.
        w->colliders.erase(userId_);
    }
    if (Rigidbody2D* rb = attachedBody_.Get()) {
        std::erase(rb->attached_, this);
    }
    collider_ = {};
    ownBody_ = {};
}

void BoxCollider2D::DescribeShape(ColliderDef& def, glm::vec2 origin) const {
    const glm::vec3 scale = Object().LossyScale();
    const glm::vec3 centre = Object().TransformPoint({offset, 0});
    def.shape = ColliderShape::Box;
    // Mirrored objects have a negative scale, and the world refuses a box without positive size: 2
    // x 1 under scale (-3, 1) becomes 6 x 1.
    def.size = {size.x * std::abs(scale.x), size.y * std::abs(scale.y)};
    def.offset = glm::vec2(centre) - origin;
    const Rigidbody2D* rb = AttachedRigidbody();
    // Relative to the body; a collider's own static body carries the object's turn itself.
    def.angle = rb != nullptr ? BodyAngleOf(Object()) - BodyAngleOf(rb->Object()) : 0.0f;
}

void PolygonCollider2D::DescribeShape(ColliderDef& def, glm::vec2 origin) const {
    def.shape = ColliderShape::Polygon;
    def.points.clear();
    for (glm::vec2 p : points) {
        def.points.push_back(glm::vec2(Object().TransformPoint({p + offset, 0})) - origin);
    }
}

}  // namespace platform
