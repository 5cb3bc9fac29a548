/*
 * Links scene components to one shared physics world. WorldFor replaces that world when a
 * different scene asks and replays the stored layer rules into it, while CurrentWorld only looks
 * and creates nothing. Step carries data both ways: placements changed by code go in, the
 * simulated ones come back out, and the queued trigger contacts are then handed to components.
 * Collider ids reported by the world are turned into components through the user ids registered in
 * PhysicsScene2D.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsScene2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"

namespace platform {

namespace {

// One world at a time, plus the layer rules in call order. Replaying them in that order lets the
// latest rule for a pair win, as it did when first applied.
struct PhysicsState {
    std::shared_ptr<PhysicsScene2D> current;
    std::vector<std::tuple<int, int, bool>> layerRules;
};

PhysicsState& State() {
    static PhysicsState state;
    return state;
}

// Calls fn for the live, enabled components on the collider's object, then for those on its body's
// object. When both are the same object the second target is null and skipped, so no component
// hears of a contact twice.
template <class Fn>
void ForEachReceiver(Collider2D& self, Fn&& fn) {
    SceneObject* own = &self.Object();
    SceneObject* bodyObject =
        self.AttachedRigidbody() != nullptr ? &self.AttachedRigidbody()->Object() : nullptr;
    for (SceneObject* target : {own, bodyObject == own ? nullptr : bodyObject}) {
        if (target == nullptr || !target->IsAlive()) {
            continue;
        }
        for (Component* c : target->Components()) {
            if (c->IsAlive() && c->IsActiveAndEnabled()) {
                fn(*c, *own);
            }
        }
    }
}

// The receiver must be alive, but the other side need not be: its object and collider are then
// passed as null, so an exit still arrives after the other collider was destroyed.
void Deliver(Collider2D* self, Collider2D* other, ContactPhase phase) {
    if (self == nullptr || !self->IsAlive()) {
        return;
    }
    ForEachReceiver(*self, [&](Component& c, SceneObject& own) {
        TriggerContact contact{other != nullptr && other->IsAlive() ? &other->Object() : nullptr,
                               other != nullptr && other->IsAlive() ? other : nullptr, &own};
        if (phase == ContactPhase::Begin) {
            c.OnTriggerEnter(contact);
        } else {
            c.OnTriggerExit(contact);
        }
    });
}

}  // namespace

// Measures where the object's x axis points in the xy plane. A quarter turn about z maps (1, 0) to
// (0, 1) and gives pi/2. The result stays within -pi to pi, so full turns are not counted.
float BodyAngleOf(const SceneObject& object) {
    const glm::vec3 x = object.Rotation() * glm::vec3(1, 0, 0);
    return std::atan2(x.y, x.x);
}

Collider2D* PhysicsScene2D::FindCollider(std::uint64_t userId) const {
    auto it = colliders.find(userId);
    return it == colliders.end() ? nullptr : it->second.Get();
}

std::shared_ptr<PhysicsScene2D> Physics2D::WorldFor(Scene& scene) {
    PhysicsState& s = State();
    if (!s.current || s.current->sceneId != scene.Id()) {
        s.current = std::make_shared<PhysicsScene2D>(scene.Id());
        for (const auto& [a, b, interact] : s.layerRules) {
            s.current->world.SetLayersInteract(a, b, interact);
        }
    }
    return s.current;
}

std::shared_ptr<PhysicsScene2D> Physics2D::CurrentWorld() {
    PhysicsState& s = State();
    if (s.current && s.current->sceneId == SceneManager::ActiveScene().Id()) {
        return s.current;
    }
    return nullptr;
}

void Physics2D::SetLayersInteract(int a, int b, bool interact) {
    PhysicsState& s = State();
    s.layerRules.emplace_back(a, b, interact);
    if (s.current) {
        s.current->world.SetLayersInteract(a, b, interact);
    }
}

Collider2D* Physics2D::OverlapPoint(glm::vec2 worldPoint, std::uint32_t layerMask) {
    std::shared_ptr<PhysicsScene2D> world = CurrentWorld();
    if (!world) {
        return nullptr;
    }
    Collider2D* best = nullptr;
    float bestZ = 0;
    for (ColliderId id : world->world.OverlapPointAll(worldPoint, layerMask)) {
        Collider2D* c = world->FindCollider(world->world.GetColliderUserId(id));
        if (c == nullptr || !c->IsActiveAndEnabled()) {
            continue;
        }
        const float z = c->Object().Position().z;
        // Hits come in ascending id order, so on equal z the <= lets the later one win: with z
        // values 2, 1, 1 the third is returned.
        if (best == nullptr || z <= bestZ) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

Collider2D* Physics2D::GetRayIntersection(glm::vec2 screenPoint, std::uint32_t layerMask) {
    Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return nullptr;
    }
    const glm::vec3 world = camera->ScreenToWorldPoint({screenPoint, 0});
    return OverlapPoint({world.x, world.y}, layerMask);
}

void Physics2D::Reset() {
    State().current.reset();
    State().layerRules.clear();
}

void Physics2DSystem::Step(Scene& scene, float dt) {
    // Holding the shared pointer keeps the world alive until the end of the step, even if a
    // contact handler causes another scene's world to replace it.
    std::shared_ptr<PhysicsScene2D> w = Physics2D::CurrentWorld();
    if (!w || w->sceneId != scene.Id()) {
        return;
    }
    PhysicsWorld& world = w->world;

    // Transforms moved by code teleport their bodies.
    std::erase_if(w->bodies, [](const Ref<Rigidbody2D>& r) { return !r; });
    for (const Ref<Rigidbody2D>& ref : w->bodies) {
        Rigidbody2D* rb = ref.Get();
        if (!rb->body_.IsValid()) {
            continue;
        }
        const glm::vec3 p = rb->Object().Position();
        // Only a change in x or y counts as a move; the angle is sent along with it.
        if (glm::vec2(p) != rb->lastWrittenPosition_) {
            world.SetBodyTransform(rb->body_, {p.x, p.y}, BodyAngleOf(rb->Object()));
            rb->lastWrittenPosition_ = {p.x, p.y};
        }
    }
    for (const auto& [userId, ref] : w->colliders) {
        Collider2D* c = ref.Get();
        if (c != nullptr && c->ownBody_.IsValid()) {
            const glm::vec3 p = c->Object().Position();
            // The simulation does not move a static body, so the body's own position serves as the
            // last one written.
            if (world.GetBodyPosition(c->ownBody_) != glm::vec2(p)) {
                world.SetBodyTransform(c->ownBody_, {p.x, p.y}, BodyAngleOf(c->Object()));
            }
        }
    }
    std::erase_if(w->joints, [](const Ref<SpringJoint2D>& r) { return !r; });
    // Walks a copy, so changes to w->joints during Sync cannot invalidate the loop.
    for (const Ref<SpringJoint2D>& ref : std::vector<Ref<SpringJoint2D>>(w->joints)) {
        if (SpringJoint2D* joint = ref.Get(); joint != nullptr && joint->IsActiveAndEnabled()) {
            joint->Sync(*w);
        }
    }

    world.Step(dt);

    for (const Ref<Rigidbody2D>& ref : w->bodies) {
        Rigidbody2D* rb = ref.Get();
        if (rb == nullptr || !rb->body_.IsValid() || rb->bodyType == BodyType::Static) {
            continue;
        }
        SceneObject& object = rb->Object();
        const glm::vec2 p = world.GetBodyPosition(rb->body_);
        object.SetPosition({p.x, p.y, object.Position().z});
        if (!rb->fixedRotation) {
            object.SetRotation(glm::angleAxis(world.GetBodyAngle(rb->body_), glm::vec3(0, 0, 1)));
        }
        // Read back from the object instead of using p, so that rounding in the object's transform
        // is not mistaken for a move by code in the next step.
        rb->lastWrittenPosition_ = glm::vec2(object.Position());
    }

    // The batch also holds end events queued between steps by colliders that were switched off or
    // destroyed. It is detached from the world, so handlers that do the same queue their events
    // for the next step.
    for (const ContactEvent& e : world.TakeContactEvents()) {
        Collider2D* a = w->FindCollider(e.userIdA);
        Collider2D* b = w->FindCollider(e.userIdB);
        Deliver(a, b, e.phase);
        Deliver(b, a, e.phase);
    }
}

SceneObject* Physics2DSystem::PickObject(Scene& scene, glm::vec2 worldPoint) {
    // OverlapPoint searches the active scene's world, so asking for another scene would pick an
    // object from the wrong one.
    if (&scene != &SceneManager::ActiveScene()) {
        return nullptr;
    }
    Collider2D* hit = Physics2D::OverlapPoint(worldPoint);
    return hit != nullptr ? &hit->Object() : nullptr;
}

}  // namespace platform
